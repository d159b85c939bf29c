// Pixel buffers on SDL surfaces; copies done by hand so AND and OR work like the window system's.
#include "platform/image.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "platform/interne.h"
#include "platform/langue.h"
#include "platform/ttf.h"

namespace plat {

ErreurDonnees::ErreurDonnees(const std::string& fichier, const std::string& raison)
    : std::runtime_error(fichier + " : " + raison), fichier_(fichier) {}

void Image::Liberateur::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

namespace {
// A reason with its sizes, in the player's language.
[[gnu::format(printf, 1, 0)]] std::string FormatV(const char* format, va_list a) {
    char texte[200];
    std::vsnprintf(texte, sizeof texte, format, a);
    return texte;
}
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
    va_list a;
    va_start(a, format);
    std::string r = FormatV(format, a);
    va_end(a);
    return r;
}
}  // namespace

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_XRGB8888;

inline Uint32* ligne(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
inline Uint32 rgb(Couleur c) { return 0xFF000000u | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b; }

int echelleImages = 1;

// A surface enlarged by a whole factor, each pixel a block.
SDL_Surface* agrandie(SDL_Surface* s, int k) {
    SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, s->w * k, s->h * k, 32, kFormat);
    if (!g) return nullptr;
    for (int y = 0; y < g->h; ++y)
        for (int x = 0; x < g->w; ++x) ligne(g, y)[x] = ligne(s, y / k)[x / k];
    return g;
}
}  // namespace

void DefinitEchelleImages(int echelle) { echelleImages = echelle == 2 ? 2 : 1; }
int EchelleImages() { return echelleImages; }

Image::Image(int largeur, int hauteur, Couleur fond)
    : s_(SDL_CreateRGBSurfaceWithFormat(0, std::max(largeur, 1) * echelleImages, std::max(hauteur, 1) * echelleImages,
                                        32, kFormat)),
      k_(echelleImages) {
    if (!s_) throw std::runtime_error(std::string("surface : ") + SDL_GetError());
    remplit(fond);
}

Image Image::ALEchelle(int largeur, int hauteur, Couleur fond, int echelle) {
    Image im;
    im.k_ = echelle;
    im.s_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(largeur, 1) * echelle, std::max(hauteur, 1) * echelle, 32,
                                               kFormat));
    if (!im.s_) throw std::runtime_error(std::string("surface : ") + SDL_GetError());
    im.remplit(fond);
    return im;
}

Image::Image(const Image& autre) { *this = autre; }

Image& Image::operator=(const Image& autre) {
    if (this == &autre) return *this;
    k_ = autre.k_;
    if (!autre.s_) {
        s_.reset();
        proprietaire_.reset();
        return *this;
    }
    // A refresh copies onto a picture of the same size many times a second: keep its buffer rather
    // than allocate a new one each time (very slow under AddressSanitizer).
    if (s_ && s_->w == autre.s_->w && s_->h == autre.s_->h && autre.s_->format->format == kFormat) {
        for (int y = 0; y < s_->h; ++y) std::memcpy(ligne(s_.get(), y), ligne(autre.s_.get(), y), size_t(s_->w) * 4);
        return *this;
    }
    s_.reset(SDL_ConvertSurfaceFormat(autre.s_.get(), kFormat, 0));
    proprietaire_.reset();
    if (!s_) throw std::runtime_error(std::string("surface : ") + SDL_GetError());
    return *this;
}

Image::~Image() = default;

namespace {

std::map<std::string, std::pair<int, int>>& taillesAttendues() {
    static std::map<std::string, std::pair<int, int>> t;
    return t;
}

// No picture of the game comes near: a bigger header is a damaged file, not a picture to allocate.
constexpr int32_t kCoteMax = 2048;

uint32_t Lit32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Lit16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// What a picture file's header says, once it is a header SDL reads.
struct Entete {
    int64_t largeur = 0, hauteur = 0;
    bool hautEnBas = false;  // top row first
    uint16_t bits = 0;
    uint32_t compression = 0, debutPixels = 0;
    uint32_t masques[3] = {};  // red, green, blue, for BI_BITFIELDS
};

// The header in the first bytes of a file of that length, when SDL reads it and the pixels it announces are in
// the file; else why not. Only the header is read: a start-up check of every picture costs a few system calls
// each, and a damaged header never gets the memory it announces.
std::string LitEntete(const unsigned char* e, size_t lus, int64_t longueur, int facteur, Entete& t) {
    if (lus < 26 || e[0] != 'B' || e[1] != 'M') return Tr("pas une image BMP");
    t.debutPixels = Lit32(e + 10);
    const uint32_t tailleEntete = Lit32(e + 14);
    if (tailleEntete == 12) {
        t.largeur = Lit16(e + 18);
        t.hauteur = Lit16(e + 20);
        t.bits = Lit16(e + 24);
    } else if (tailleEntete >= 40 && lus >= 54) {
        t.largeur = int32_t(Lit32(e + 18));
        t.hauteur = int32_t(Lit32(e + 22));
        t.bits = Lit16(e + 28);
        t.compression = Lit32(e + 30);
        if (lus >= 66)
            for (int i = 0; i < 3; ++i) t.masques[i] = Lit32(e + 54 + 4 * i);
    } else {
        return Tr("en-tête d'image illisible");
    }
    t.hautEnBas = t.hauteur < 0;
    t.hauteur = t.hauteur < 0 ? -t.hauteur : t.hauteur;
    if (t.largeur < 1 || t.hauteur < 1 || t.largeur > kCoteMax * facteur || t.hauteur > kCoteMax * facteur)
        return Format(Tr("taille d'image impossible (%lld x %lld)"), static_cast<long long>(t.largeur),
                      static_cast<long long>(t.hauteur));
    if (t.bits != 1 && t.bits != 4 && t.bits != 8 && t.bits != 16 && t.bits != 24 && t.bits != 32)
        return Tr("profondeur d'image inconnue");
    // Compressed pictures are not the game's: their length says nothing before they are read.
    if (t.compression != 0 && t.compression != 3) return Tr("image compressée");
    const int64_t ligne = (t.largeur * t.bits + 31) / 32 * 4;
    if (longueur < 0 || int64_t(t.debutPixels) + ligne * t.hauteur > longueur) return Tr("image tronquée");
    return {};
}

// The header of a picture file, read alone.
std::string LitEntete(const std::string& chemin, int facteur, Entete& t) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Tr("image absente ou illisible");
    unsigned char e[70] = {};
    const ssize_t lus = ::read(fd, e, sizeof e);
    struct stat st {};
    const int64_t longueur = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
    ::close(fd);
    return LitEntete(e, size_t(std::max<ssize_t>(lus, 0)), longueur, facteur, t);
}

std::string Nom(const std::string& chemin) {
    const auto n = chemin.find_last_of('/');
    return n == std::string::npos ? chemin : chemin.substr(n + 1);
}

// The scale-1 picture of a scale-2 drawing (x2/ or a language's x2/); the path itself when it is none.
std::string CheminEchelle1(const std::string& x2) {
    const size_t barre = x2.rfind('/');
    const std::string dossier = barre == std::string::npos ? "" : x2.substr(0, barre);
    if (dossier != "x2" && !dossier.ends_with("/x2")) return x2;
    return dossier.substr(0, dossier.size() - 2) + x2.substr(barre + 1);
}

// An empty string when a picture of that header, in that file, is one the game takes: its size that of the table
// at the scale given, and a scale-2 drawing twice its scale-1 picture, whether the table names it or not.
std::string VerifieTaille(const std::string& chemin, int facteur, const Entete& t) {
    std::optional<std::pair<int64_t, int64_t>> attendue;
    if (const auto a = taillesAttendues().find(Nom(chemin)); a != taillesAttendues().end())
        attendue = a->second;
    else if (Entete t1; facteur > 1 && LitEntete(CheminEchelle1(chemin), 1, t1).empty())
        // A scale-1 picture that cannot be read is named by its own check.
        attendue = {t1.largeur, t1.hauteur};
    if (attendue && (t.largeur != attendue->first * facteur || t.hauteur != attendue->second * facteur))
        return Format(Tr("image de %lld x %lld au lieu de %lld x %lld"), static_cast<long long>(t.largeur),
                      static_cast<long long>(t.hauteur), static_cast<long long>(attendue->first) * facteur,
                      static_cast<long long>(attendue->second) * facteur);
    return {};
}

std::string VerifieEntete(const std::string& chemin, int facteur) {
    Entete t;
    if (std::string r = LitEntete(chemin, facteur, t); !r.empty()) return r;
    return VerifieTaille(chemin, facteur, t);
}

// A file in the game's own layout (art/ writes it so): 32-bit pixels, XRGB or ARGB, top row first, from a 4-byte
// boundary. Its pages are the picture, mapped and shown as they are: nothing read, copied or converted, and the
// pages the page cache holds cost no new memory to fill (on this kind of machine, a fresh page is dear; the
// scale-2 intro alone has 1,200). Private: a drawing on the picture stays ours. A data file is replaced by a new
// one renamed over it (art/ writes so, as packages do): the pages mapped stay those of the file read. An empty
// picture when the file is in another layout (SDL reads those), and why not when it is no picture the game takes.
struct Vue {
    std::shared_ptr<void> pages;
    SDL_Surface* surface = nullptr;
};
std::optional<Vue> Projette(const std::string& chemin, int facteur, std::string& raison) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        raison = Tr("image absente ou illisible");
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 26) {
        ::close(fd);
        raison = Tr("pas une image BMP");
        return std::nullopt;
    }
    const size_t longueur = size_t(st.st_size);
    void* p = ::mmap(nullptr, longueur, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return Vue{};
    std::shared_ptr<void> pages(p, [longueur](void* q) { ::munmap(q, longueur); });
    // The header read from the very pages shown: the file checked is the file mapped.
    Entete t;
    const auto* octets = static_cast<const unsigned char*>(p);
    raison = LitEntete(octets, longueur, int64_t(longueur), facteur, t);
    if (raison.empty()) raison = VerifieTaille(chemin, facteur, t);
    if (!raison.empty()) return std::nullopt;
    const bool rgb = t.compression == 0 || (t.compression == 3 && t.masques[0] == 0x00FF0000u &&
                                            t.masques[1] == 0x0000FF00u && t.masques[2] == 0x000000FFu);
    if (t.bits != 32 || !rgb || !t.hautEnBas || t.debutPixels % 4 != 0) return Vue{};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<unsigned char*>(p) + t.debutPixels, int(t.largeur),
                                                        int(t.hauteur), 32, int(t.largeur) * 4, kFormat);
    if (!s) return Vue{};
    return Vue{std::move(pages), s};
}

}  // namespace

std::string CheminALEchelle(const std::string& chemin) {
    const size_t barre = chemin.rfind('/');
    const std::string dossier = barre == std::string::npos ? "" : chemin.substr(0, barre + 1);
    const std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    const auto existe = [](const std::string& f) { return ::access(f.c_str(), R_OK) == 0; };
    // A picture holding text is drawn once per language, in the language's folder; the others serve all.
    if (Langue() != kLangueSource) {
        const std::string traduite = dossier + Langue() + "/" + (echelleImages == 2 ? "x2/" : "") + nom;
        if (existe(traduite)) return traduite;
    }
    if (echelleImages == 1) return chemin;
    const std::string x2 = dossier + "x2/" + nom;
    return existe(x2) ? x2 : chemin;
}

void AttendTailleImage(const std::string& nom, int largeur, int hauteur) {
    taillesAttendues()[nom] = {largeur, hauteur};
}

void VerifieImage(const std::string& chemin) {
    if (std::string r = VerifieEntete(chemin, 1); !r.empty()) throw ErreurDonnees(chemin, r);
    if (const std::string fichier = CheminALEchelle(chemin); fichier != chemin)
        if (std::string r = VerifieEntete(fichier, echelleImages); !r.empty()) throw ErreurDonnees(fichier, r);
}

SDL_Surface* interne::ChargeSurface(const std::string& chemin, std::string* raison, int facteur) {
    if (std::string r = VerifieEntete(chemin, facteur); !r.empty()) {
        if (raison) *raison = std::move(r);
        return nullptr;
    }
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromFile(chemin.c_str(), "rb"), 1);
    if (!s && raison) *raison = Tr("image illisible");
    return s;
}

Image Image::Charge(const std::string& chemin) {
    // The scale-2 drawing where the data folder has one; else the scale-1 picture, enlarged.
    const std::string fichier = CheminALEchelle(chemin);
    const bool agrandir = fichier == chemin && echelleImages > 1;
    Image im;
    im.k_ = echelleImages;
    std::string raison;
    if (!agrandir) {
        std::optional<Vue> vue = Projette(fichier, fichier == chemin ? 1 : echelleImages, raison);
        if (!vue) throw ErreurDonnees(fichier, raison);
        if (vue->surface) {
            im.proprietaire_ = std::move(vue->pages);
            im.s_.reset(vue->surface);
            return im;
        }
    }
    SDL_Surface* brute = interne::ChargeSurface(fichier, &raison, fichier == chemin ? 1 : echelleImages);
    if (!brute) throw ErreurDonnees(fichier, raison);
    if (agrandir) {
        SDL_Surface* converti = SDL_ConvertSurfaceFormat(brute, kFormat, 0);
        SDL_FreeSurface(brute);
        if (converti) im.s_.reset(agrandie(converti, echelleImages));
        SDL_FreeSurface(converti);
        if (!im.s_) throw ErreurDonnees(chemin, Tr("image illisible"));
        return im;
    }
    if (brute->format->format == SDL_PIXELFORMAT_ARGB8888 || brute->format->format == kFormat) {
        // Our pixel layout, rows in another order: view the loaded pixels rather than copy them.
        im.proprietaire_.reset(brute, SDL_FreeSurface);
        im.s_.reset(
            SDL_CreateRGBSurfaceWithFormatFrom(brute->pixels, brute->w, brute->h, 32, brute->pitch, kFormat));
    } else {
        im.s_.reset(SDL_ConvertSurfaceFormat(brute, kFormat, 0));
        SDL_FreeSurface(brute);
    }
    if (!im.s_) throw ErreurDonnees(chemin, Tr("image illisible"));
    return im;
}

Image Image::Emprunte(SDL_Surface* surface, int echelle) {
    // SDL counts the references: our release only drops ours. It leaves a surface marked SDL_DONTFREE (a
    // window's framebuffer) alone, reference and all, so take none there or the window never frees it.
    if (!(surface->flags & SDL_DONTFREE)) ++surface->refcount;
    Image im;
    im.s_.reset(surface);
    im.k_ = echelle;
    return im;
}

int Image::largeur() const { return s_ ? s_->w / k_ : 0; }
int Image::hauteur() const { return s_ ? s_->h / k_ : 0; }

Couleur Image::pixel(int x, int y) const {
    if (!s_ || x < 0 || y < 0 || x >= largeur() || y >= hauteur()) return {};
    const Uint32 p = ligne(s_.get(), y * k_)[x * k_];
    return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p)};
}

void Image::metPixel(int x, int y, Couleur c) {
    if (!s_ || x < 0 || y < 0 || x >= largeur() || y >= hauteur()) return;
    SDL_Rect r{x * k_, y * k_, k_, k_};
    SDL_FillRect(s_.get(), &r, rgb(c));
}

void Image::remplit(Couleur c) {
    if (s_) SDL_FillRect(s_.get(), nullptr, rgb(c));
}

void Image::boite(int x1, int y1, int x2, int y2, Couleur c) {
    if (!s_) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    SDL_Rect r{x1 * k_, y1 * k_, (x2 - x1 + 1) * k_, (y2 - y1 + 1) * k_};
    SDL_FillRect(s_.get(), &r, rgb(c));
}

void Image::texte(int x, int y, std::string_view utf8, const Police& police, Couleur c, int largeurMax) {
    if (!s_ || utf8.empty()) return;
    // Letters rendered at the font's scale; a font opened at another scale is enlarged or reduced to ours.
    const int kp = police.echelle();
    int yy = y * k_;
    size_t debut = 0;
    while (debut <= utf8.size()) {
        size_t fin = utf8.find('\n', debut);
        if (fin == std::string_view::npos) fin = utf8.size();
        std::string morceau(utf8.substr(debut, fin - debut));
        if (!morceau.empty() && morceau.back() == '\r') morceau.pop_back();
        if (!morceau.empty()) {
            SDL_Surface* t = interne::ttf().RenderUTF8_Blended(police.ttf(), morceau.c_str(),
                                                               SDL_Color{c.r, c.g, c.b, 255});
            if (t) {
                SDL_Rect d{x * k_, yy, t->w * k_ / kp, t->h * k_ / kp};
                const bool condense = largeurMax > 0 && d.w > largeurMax * k_;
                if (condense) d.w = largeurMax * k_;
                if (kp == k_ && !condense)
                    SDL_BlitSurface(t, nullptr, s_.get(), &d);
                else
                    SDL_BlitScaled(t, nullptr, s_.get(), &d);
                SDL_FreeSurface(t);
            }
        }
        yy += interne::ttf().FontLineSkip(police.ttf()) * k_ / kp;
        debut = fin + 1;
    }
}

void Image::redimensionne(int largeur, int hauteur, Couleur fond) {
    Image nouvelle = ALEchelle(largeur, hauteur, fond, s_ ? k_ : echelleImages);
    if (s_) Blt(*this, 0, 0, this->largeur(), this->hauteur(), nouvelle, 0, 0);
    *this = std::move(nouvelle);
}

bool Image::memeRegion(int x, int y, const Image& autre, int ax, int ay, int w, int h) const {
    if (s_ && autre.s_ && k_ == autre.k_ && k_ > 1) {
        const int k = k_;
        for (int j = 0; j < h * k; ++j)
            for (int i = 0; i < w * k; ++i) {
                const int sx = x * k + i, sy = y * k + j, ox = ax * k + i, oy = ay * k + j;
                const bool dedans = sx >= 0 && sy >= 0 && sx < s_->w && sy < s_->h;
                const bool dedansAutre = ox >= 0 && oy >= 0 && ox < autre.s_->w && oy < autre.s_->h;
                const Uint32 a = dedans ? ligne(s_.get(), sy)[sx] & 0xFFFFFF : 0;
                const Uint32 b = dedansAutre ? ligne(autre.s_.get(), oy)[ox] & 0xFFFFFF : 0;
                if (a != b) return false;
            }
        return true;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (!(pixel(x + i, y + j) == autre.pixel(ax + i, ay + j))) return false;
    return true;
}

void Blt(const Image& src, int sx, int sy, int w, int h, Image& dst, int dx, int dy, Rop rop) {
    if (src.vide() || dst.vide() || w <= 0 || h <= 0) return;
    if (src.echelle() != dst.echelle()) {
        // Pictures of two scales (one made before the scale was set): each logical pixel by its corner.
        Image tampon = Image::ALEchelle(w, h, {}, dst.echelle());
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) tampon.metPixel(i, j, src.pixel(sx + i, sy + j));
        Blt(tampon, 0, 0, w, h, dst, dx, dy, rop);
        return;
    }
    // Logical to physical: the whole copy at the pictures' scale.
    const int e = src.echelle();
    sx *= e, sy *= e, w *= e, h *= e, dx *= e, dy *= e;
    // Clip against the source, then the destination, moving both origins together.
    auto coupe = [](int& a, int& b, int& n, int limiteA) {
        if (a < 0) { b -= a; n += a; a = 0; }
        if (a + n > limiteA) n = limiteA - a;
    };
    coupe(sx, dx, w, src.surface()->w);
    coupe(sy, dy, h, src.surface()->h);
    coupe(dx, sx, w, dst.surface()->w);
    coupe(dy, sy, h, dst.surface()->h);
    if (w <= 0 || h <= 0) return;
    SDL_Surface* s = src.surface();
    SDL_Surface* d = dst.surface();
    const bool meme = s == d;
    // Row order chosen so an overlapping copy within one picture reads before it writes.
    const bool basEnHaut = meme && dy > sy;
    for (int k = 0; k < h; ++k) {
        const int j = basEnHaut ? h - 1 - k : k;
        const Uint32* ls = ligne(s, sy + j) + sx;
        Uint32* ld = ligne(d, dy + j) + dx;
        switch (rop) {
            case Rop::Copie:
                std::memmove(ld, ls, size_t(w) * 4);
                break;
            case Rop::Et:
                if (meme && dx > sx)
                    for (int i = w - 1; i >= 0; --i) ld[i] &= ls[i];
                else
                    for (int i = 0; i < w; ++i) ld[i] &= ls[i];
                break;
            case Rop::Ou:
                if (meme && dx > sx)
                    for (int i = w - 1; i >= 0; --i) ld[i] |= ls[i];
                else
                    for (int i = 0; i < w; ++i) ld[i] |= ls[i];
                break;
        }
        if (rop != Rop::Copie)
            for (int i = 0; i < w; ++i) ld[i] |= 0xFF000000u;
    }
}

Police::Police(const std::string& chemin, int taillePixels) {
    const interne::Ttf& t = interne::ttf();
    // Started here, and again after the platform was ended and begun anew.
    if (!t.WasInit() && t.Init() != 0) throw std::runtime_error(std::string("SDL2_ttf : ") + SDL_GetError());
    k_ = echelleImages;
    f_ = t.OpenFont(chemin.c_str(), taillePixels * k_);
    if (!f_) throw ErreurDonnees(chemin, Tr("police absente ou illisible"));
}

Police::~Police() {
    const interne::Ttf* t = interne::ttfSiCharge();
    if (f_ && t && t->WasInit()) t->CloseFont(f_);
}

int Police::hauteurLigne() const {
    return (interne::ttf().FontLineSkip(f_) + k_ - 1) / k_;
}

int Police::largeurTexte(std::string_view utf8) const {
    int w = 0, h = 0;
    std::string s(utf8);
    interne::ttf().SizeUTF8(f_, s.c_str(), &w, &h);
    return (w + k_ - 1) / k_;
}

}  // namespace plat
