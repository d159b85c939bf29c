// Addresses as a player types them: pure, for the options' reader and its fuzz target as well as the link.
#include "platform/adresse.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>

namespace plat {

namespace {

// Checks a host name: at most 253 characters with no final dot, each dot-separated label 1 to 63
// letters, digits or hyphens, never starting or ending with a hyphen. "a..b" fails at its second
// dot, "-a" at its first character.
bool NomDeMachine(std::string_view h) {
    if (h.empty() || h.size() > 253 || h.back() == '.') return false;
    size_t etiquette = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        const char c = h[i];
        if (c == '.') {
            // A label that is not empty has a character before the dot, so h[i - 1] is in range.
            if (etiquette == 0 || h[i - 1] == '-') return false;
            etiquette = 0;
            continue;
        }
        const bool lettre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!lettre && !(c == '-' && etiquette > 0)) return false;
        if (++etiquette > 63) return false;
    }
    // The last label has no dot after it, so its trailing hyphen is caught here.
    return h.back() != '-';
}

}  // namespace

bool EstIpv6(std::string_view h) {
    if (h.size() > INET6_ADDRSTRLEN) return false;
    in6_addr a{};
    // inet_pton needs a NUL-terminated string, which a string_view does not promise, hence the
    // copy.
    return ::inet_pton(AF_INET6, std::string(h).c_str(), &a) == 1;
}

bool EstIpv4(std::string_view h) {
    in_addr a{};
    return ::inet_pton(AF_INET, std::string(h).c_str(), &a) == 1;
}

std::optional<AdresseReseau> LitAdresse(std::string_view t, uint16_t portParDefaut) {
    AdresseReseau a{{}, portParDefaut};
    const auto litPort = [&a](std::string_view p) {
        unsigned v = 0;
        // A leading zero fails, so "0" and "080" are refused; five digits at most cannot overflow
        // an unsigned before the range check.
        if (p.empty() || p.size() > 5 || p[0] == '0') return false;
        const auto [fin, err] = std::from_chars(p.data(), p.data() + p.size(), v);
        if (err != std::errc{} || fin != p.data() + p.size() || v < 1 || v > 65535) return false;
        a.port = uint16_t(v);
        return true;
    };
    if (t.empty()) return std::nullopt;
    // "[::1]:62002" gives host "::1" and port 62002; "[::1]" keeps the default port; "[::1]x"
    // fails.
    if (t.front() == '[') {
        const size_t fin = t.find(']');
        if (fin == std::string_view::npos) return std::nullopt;
        const std::string_view h = t.substr(1, fin - 1);
        const std::string_view reste = t.substr(fin + 1);
        if (!EstIpv6(h)) return std::nullopt;
        if (!reste.empty() && (reste[0] != ':' || !litPort(reste.substr(1)))) return std::nullopt;
        a.hote = std::string(h);
        return a;
    }
    // More than one colon without brackets: an IPv6 address alone, which cannot carry a port.
    if (std::count(t.begin(), t.end(), ':') > 1) {
        if (!EstIpv6(t)) return std::nullopt;
        a.hote = std::string(t);
        return a;
    }
    const size_t deux = t.find(':');
    const std::string_view h = t.substr(0, deux);
    // With no colon, substr(0, npos) takes the whole text as the host.
    if (deux != std::string_view::npos && !litPort(t.substr(deux + 1))) return std::nullopt;
    // Digits and dots only must be an IPv4 address, never a name.
    const bool chiffres =
        std::all_of(h.begin(), h.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    // An empty host counts as all digits and fails EstIpv4, so ":62002" is refused.
    if (chiffres ? !EstIpv4(h) : !NomDeMachine(h)) return std::nullopt;
    a.hote = std::string(h);
    return a;
}

std::string TexteAdresse(const AdresseReseau& a) {
    // After LitAdresse only an IPv6 host holds a colon: {"::1", 62002} gives "[::1]:62002".
    const bool v6 = a.hote.find(':') != std::string::npos;
    return (v6 ? "[" + a.hote + "]" : a.hote) + ":" + std::to_string(a.port);
}

}  // namespace plat
