// The sound player on SDL's own audio: sounds mixed in the device's callback, the device opened at the
// first sound and closed after a few seconds of silence.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// The sounds playing, summed into the device's buffer. The audio thread fills; the game's thread starts and
// stops: each call takes the lock. A plain object, so it mixes without a device as well.
class Mixeur {
  public:
    // format: the device's sample format (an SDL_AudioFormat); silence: its silent byte.
    Mixeur(uint16_t format, uint8_t silence);
    using Son = std::shared_ptr<const std::vector<uint8_t>>;
    // Starts the sound (already in the device's format) over what plays; returns its voice.
    int joue(Son son);
    // Stops that voice if it still plays.
    void arrete(int voix);
    // Fills the buffer with the sum of the voices, which move on; a finished voice drops out.
    void remplit(uint8_t* sortie, int octets);
    bool silencieux() const;
    // Buffers filled with a sound in them, since the mixer was made.
    uint64_t tamponsSonores() const { return tamponsSonores_.load(); }

  private:
    struct Voix {
        int numero;
        Son son;
        size_t position;
    };
    const uint16_t format_;
    const uint8_t silence_;
    mutable std::mutex verrou_;
    std::vector<Voix> voix_;
    int suivante_ = 1;
    std::atomic<uint64_t> tamponsSonores_{0};
};

// The sound files, each read once and converted to the open device's format. A device opened again in another
// format (another output chosen while the game was silent) gets its sounds converted anew.
class SonsConvertis {
  public:
    struct Format {
        uint16_t format = 0;  // an SDL_AudioFormat
        uint8_t canaux = 0;
        int frequence = 0;
        bool operator==(const Format&) const = default;
    };
    // The format of the device now open.
    void pour(const Format& f);
    // The file's sound in that format; empty if the file cannot be read (and not tried again).
    Mixeur::Son charge(const std::string& chemin);

  private:
    Format format_{};
    std::map<std::string, Mixeur::Son> sons_;
};

// The media control: stop, set the file, play. Silent when there is no audio device.
class Zefutil {
  public:
    Zefutil();
    ~Zefutil();
    Zefutil(const Zefutil&) = delete;
    Zefutil& operator=(const Zefutil&) = delete;
    // Property 1: 7 stops the sound this player started last, 6 plays the file set by property 5.
    void setPropriete1(int valeur);
    void setPropriete5(const std::string& chemin);
    // The audio device is open (it closes after a few seconds of silence, off the game's thread).
    bool peripheriqueOuvert() const;
    // The open device has given the sound server a buffer holding a sound.
    bool sonCommence() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
// In tests: keep the two lists below (the shipped game keeps nothing, for a whole run).
void EnregistreAppels(bool oui);
// Every file played since the last clear (tests check which sound was heard).
std::vector<std::string>& SonsJoues();
// Every property write since the last clear.
std::vector<std::string>& AppelsZefutil();

}  // namespace plat
