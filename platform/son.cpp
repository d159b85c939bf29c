// The sound player: WAV files read and converted once by SDL, mixed by SDL in the device's callback.
#include "platform/son.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <thread>

#include "platform/horloge.h"

namespace plat {

namespace {
bool enregistreAppels = false;
}

void EnregistreAppels(bool oui) { enregistreAppels = oui; }

std::vector<std::string>& SonsJoues() {
    static std::vector<std::string> v;
    return v;
}

std::vector<std::string>& AppelsZefutil() {
    static std::vector<std::string> v;
    return v;
}

Mixeur::Mixeur(uint16_t format, uint8_t silence) : format_(format), silence_(silence) {}

int Mixeur::joue(Son son) {
    const std::lock_guard<std::mutex> l(verrou_);
    const int numero = suivante_++;
    if (son && !son->empty()) voix_.push_back({numero, std::move(son), 0});
    return numero;
}

void Mixeur::arrete(int voix) {
    const std::lock_guard<std::mutex> l(verrou_);
    std::erase_if(voix_, [voix](const Voix& v) { return v.numero == voix; });
}

void Mixeur::remplit(uint8_t* sortie, int octets) {
    std::memset(sortie, silence_, static_cast<size_t>(std::max(octets, 0)));
    const std::lock_guard<std::mutex> l(verrou_);
    for (Voix& v : voix_) {
        const size_t n = std::min(static_cast<size_t>(std::max(octets, 0)), v.son->size() - v.position);
        SDL_MixAudioFormat(sortie, v.son->data() + v.position, format_, static_cast<Uint32>(n),
                           SDL_MIX_MAXVOLUME);
        v.position += n;
    }
    if (!voix_.empty()) ++tamponsSonores_;
    std::erase_if(voix_, [](const Voix& v) { return v.position >= v.son->size(); });
}

bool Mixeur::silencieux() const {
    const std::lock_guard<std::mutex> l(verrou_);
    return voix_.empty();
}

void SonsConvertis::pour(const Format& f) {
    // Kept in another format, a sound would play at the wrong pitch, or as noise.
    if (f != format_) sons_.clear();
    format_ = f;
}

Mixeur::Son SonsConvertis::charge(const std::string& chemin) {
    const auto trouve = sons_.find(chemin);
    if (trouve != sons_.end()) return trouve->second;
    Mixeur::Son son;
    SDL_AudioSpec wav{};
    Uint8* tampon = nullptr;
    Uint32 octets = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(chemin.c_str(), "rb"), 1, &wav, &tampon, &octets)) {
        SDL_AudioStream* flux = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, format_.format,
                                                   format_.canaux, format_.frequence);
        if (flux && SDL_AudioStreamPut(flux, tampon, static_cast<int>(octets)) == 0 &&
            SDL_AudioStreamFlush(flux) == 0) {
            auto converti = std::make_shared<std::vector<uint8_t>>(SDL_AudioStreamAvailable(flux));
            const int lus = SDL_AudioStreamGet(flux, converti->data(), static_cast<int>(converti->size()));
            converti->resize(static_cast<size_t>(std::max(lus, 0)));
            son = std::move(converti);
        }
        SDL_FreeAudioStream(flux);
        SDL_FreeWAV(tampon);
    }
    sons_.emplace(chemin, son);
    return son;
}

namespace {
// An open device wakes its thread for every buffer, sound or not: it is closed once this long has passed
// without a sound playing.
constexpr int kSilenceAvantFermeture = 4000;

}  // namespace

struct Zefutil::Impl {
    std::string fichier;
    // Set once the device could not be opened: the game then plays silently, as it would without sound card.
    bool sansAudio = false;
    SDL_AudioDeviceID peripherique = 0;
    // What the device's callback reads: made before the device (which starts paused), its mixer once the
    // device's format is known; it goes with the device.
    struct Sortie {
        std::unique_ptr<Mixeur> mixeur;
    };
    std::unique_ptr<Sortie> sortie;
    Mixeur* mixeur() const { return sortie ? sortie->mixeur.get() : nullptr; }
    SonsConvertis sons;
    int derniere = 0;
    Minuterie fermeture;

    Impl() : fermeture([this] { faitSilence(); }) {}
    ~Impl() { ferme(); }

    // Closing a device under a sound server takes some 50 ms: done here, never in the game's wait.
    std::thread fermeur;

    // On SDL's audio thread. The device starts paused: the mixer is in place before the first call, and the
    // device is closed, its thread ended, before the mixer goes (both go together, on the closing thread).
    static void SDLCALL remplitPeripherique(void* sortie, Uint8* flux, int octets) {
        static_cast<Sortie*>(sortie)->mixeur->remplit(flux, octets);
    }

    void attendsFermeur() {
        if (fermeur.joinable()) fermeur.join();
    }

    // SDL opens no second output device while the last one is still closing: a sound asked for in those
    // few milliseconds, four seconds after the last one, waits for the close.
    bool ouvre() {
        attendsFermeur();
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // The sounds' own format (art/ writes 16-bit mono at 22 050 Hz): where the device takes it, as a sound
        // server does, nothing is converted and the sounds take the least memory.
        SDL_AudioSpec voulu{};
        voulu.freq = 22050;
        voulu.format = AUDIO_S16SYS;
        voulu.channels = 1;
        voulu.samples = 512;
        voulu.callback = remplitPeripherique;
        auto nouvelle = std::make_unique<Sortie>();
        voulu.userdata = nouvelle.get();
        SDL_AudioSpec obtenu{};
        // Otherwise the device's own format, so that SDL converts nothing at each buffer: the sounds are
        // converted once.
        const SDL_AudioDeviceID id =
            SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                    SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (id == 0) return false;
        sons.pour({obtenu.format, obtenu.channels, obtenu.freq});
        nouvelle->mixeur = std::make_unique<Mixeur>(obtenu.format, obtenu.silence);
        sortie = std::move(nouvelle);
        peripherique = id;
        SDL_PauseAudioDevice(peripherique, 0);
        return true;
    }

    // Closed on another thread unless told to wait (at the end, with SDL about to go).
    void ferme(bool ailleurs = false) {
        attendsFermeur();
        if (peripherique) {
            if (ailleurs)
                fermeur = std::thread([id = peripherique, s = std::move(sortie)] { SDL_CloseAudioDevice(id); });
            else
                SDL_CloseAudioDevice(peripherique);
        }
        peripherique = 0;
        sortie.reset();
        derniere = 0;
        fermeture.setInterval(0);
    }

    void faitSilence() {
        if (!mixeur() || mixeur()->silencieux()) ferme(true);
    }
};

Zefutil::Zefutil() : impl_(std::make_unique<Impl>()) {}

Zefutil::~Zefutil() = default;

void Zefutil::setPropriete1(int valeur) {
    if (enregistreAppels) AppelsZefutil().push_back("1=" + std::to_string(valeur));
    Impl& i = *impl_;
    if (valeur == 7) {
        // Stop: only the sound this player started last, as a single media control would.
        if (i.mixeur() && i.derniere) i.mixeur()->arrete(i.derniere);
        i.derniere = 0;
    } else if (valeur == 6) {
        if (enregistreAppels) SonsJoues().push_back(i.fichier);
        if (i.fichier.empty() || i.sansAudio) return;
        if (!i.peripherique && !i.ouvre()) {
            i.sansAudio = true;
            return;
        }
        if (Mixeur::Son son = i.sons.charge(i.fichier)) i.derniere = i.mixeur()->joue(std::move(son));
        i.fermeture.setInterval(kSilenceAvantFermeture);
    }
}

void Zefutil::setPropriete5(const std::string& chemin) {
    if (enregistreAppels) AppelsZefutil().push_back("5=" + chemin);
    impl_->fichier = chemin;
}

bool Zefutil::peripheriqueOuvert() const {
    return impl_->peripherique != 0;
}

bool Zefutil::sonCommence() const {
    return impl_->mixeur() && impl_->mixeur()->tamponsSonores() > 0;
}

}  // namespace plat
