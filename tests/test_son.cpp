// The sound player: what the mixer sums, the last sound stopped, and the device's life.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/horloge.h"
#include "platform/pompe.h"
#include "platform/son.h"
#include "tests/harnais.h"

namespace {

plat::Mixeur::Son Constant(int16_t valeur, int echantillons) {
    auto v = std::make_shared<std::vector<uint8_t>>(sizeof(int16_t) * echantillons);
    for (int i = 0; i < echantillons; ++i)
        std::memcpy(v->data() + sizeof(int16_t) * i, &valeur, sizeof valeur);
    return v;
}

std::vector<int16_t> Remplit(plat::Mixeur& m, int echantillons) {
    std::vector<int16_t> sortie(echantillons, 12345);
    m.remplit(reinterpret_cast<uint8_t*>(sortie.data()), static_cast<int>(sizeof(int16_t) * echantillons));
    return sortie;
}

TEST(Mixeur, OverlappingSoundsAreSummedAndEachEndsOnItsOwn) {
    plat::Mixeur m(AUDIO_S16SYS, 0);
    EXPECT_TRUE(m.silencieux());
    EXPECT_EQ(Remplit(m, 2), (std::vector<int16_t>{0, 0}))
        << "nothing playing is silence, whatever was there";
    m.joue(Constant(1000, 6));
    EXPECT_EQ(Remplit(m, 2), (std::vector<int16_t>{1000, 1000}));
    // A second sound started while the first plays is heard over it from its own start.
    m.joue(Constant(300, 3));
    EXPECT_EQ(Remplit(m, 5), (std::vector<int16_t>{1300, 1300, 1300, 1000, 0}));
    EXPECT_TRUE(m.silencieux());
    // Loud sounds together saturate instead of wrapping round.
    m.joue(Constant(30000, 2));
    m.joue(Constant(30000, 1));
    EXPECT_EQ(Remplit(m, 3), (std::vector<int16_t>{32767, 30000, 0}));
}

TEST(Mixeur, StopEndsTheVoiceAskedAndLeavesTheOthers) {
    plat::Mixeur m(AUDIO_S16SYS, 0);
    const int premiere = m.joue(Constant(1000, 4));
    const int derniere = m.joue(Constant(300, 4));
    EXPECT_NE(premiere, derniere);
    EXPECT_EQ(Remplit(m, 1), (std::vector<int16_t>{1300}));
    m.arrete(derniere);
    EXPECT_EQ(Remplit(m, 4), (std::vector<int16_t>{1000, 1000, 1000, 0}));
    // A voice already finished, or stopped twice, is no one's business any more.
    m.arrete(premiere);
    m.arrete(derniere);
    EXPECT_TRUE(m.silencieux());
    // Unsigned formats are silent at their own middle value.
    plat::Mixeur u8(AUDIO_U8, 0x80);
    std::vector<uint8_t> octets(3, 0);
    u8.remplit(octets.data(), 3);
    EXPECT_EQ(octets, (std::vector<uint8_t>{0x80, 0x80, 0x80}));
}

// A sound lasts as long in every device format: converted anew when the device reopens in another one (another
// output chosen while the game was silent), never played from what was converted for the last.
TEST(SonsConvertis, EachSoundIsConvertedOnceForTheDeviceNowOpen) {
    const std::string chemin = std::string(VORN_DATA_DIR) + "/data0003";
    SDL_AudioSpec wav{};
    Uint8* tampon = nullptr;
    Uint32 octets = 0;
    ASSERT_NE(SDL_LoadWAV(chemin.c_str(), &wav, &tampon, &octets), nullptr) << SDL_GetError();
    SDL_FreeWAV(tampon);
    const double secondes = double(octets) / (SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels * wav.freq);
    const auto duree = [](const plat::Mixeur::Son& son, const plat::SonsConvertis::Format& f) {
        return double(son->size()) / (SDL_AUDIO_BITSIZE(f.format) / 8 * f.canaux * f.frequence);
    };
    const plat::SonsConvertis::Format formats[] = {
        {AUDIO_S16SYS, 1, 22050}, {AUDIO_F32SYS, 2, 48000}, {AUDIO_S16SYS, 2, 44100}, {AUDIO_S16SYS, 1, 22050}};
    plat::SonsConvertis sons;
    for (const auto& f : formats) {
        SCOPED_TRACE(std::to_string(SDL_AUDIO_BITSIZE(f.format)) + " bits, " + std::to_string(f.canaux) +
                     " canaux, " + std::to_string(f.frequence) + " Hz");
        sons.pour(f);
        const plat::Mixeur::Son son = sons.charge(chemin);
        ASSERT_TRUE(son);
        // SDL's resampler may leave out its last few milliseconds; a sound of another format is off by half or more.
        EXPECT_NEAR(duree(son, f), secondes, 0.03);
        sons.pour(f);
        EXPECT_EQ(sons.charge(chemin), son) << "read and converted once per format";
    }
    // A file that cannot be read plays nothing, in any format.
    EXPECT_FALSE(sons.charge("/nulle/part/data0003"));
}

class Zefutil : public ::testing::Test {
  protected:
    void SetUp() override {
        vorn::test::InitialiseSansEcran();
        plat::UtiliseHorlogeVirtuelle();
        plat::SonsJoues().clear();
        plat::AppelsZefutil().clear();
        son = std::string(VORN_DATA_DIR) + "/data0003";
    }
    void Joue(plat::Zefutil& z) {
        z.setPropriete1(7);
        z.setPropriete5(son);
        z.setPropriete1(6);
    }
    void Attend(double secondes) {
        plat::AvanceHorloge(secondes);
        plat::DoEvents();
    }
    std::string son;
};

TEST_F(Zefutil, TheDeviceOpensAtTheFirstSoundAndClosesAfterSomeSecondsOfSilence) {
    plat::Zefutil z;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "no audio on the way to the intro";
    EXPECT_FALSE(z.peripheriqueOuvert());
    Joue(z);
    ASSERT_TRUE(z.peripheriqueOuvert());
    // Stopped at once, then silence: the device goes after a few seconds, not at the next event.
    z.setPropriete1(7);
    Attend(1);
    EXPECT_TRUE(z.peripheriqueOuvert());
    Attend(6);
    EXPECT_FALSE(z.peripheriqueOuvert());
    Joue(z);
    EXPECT_TRUE(z.peripheriqueOuvert()) << "the next sound opens it again";
    EXPECT_EQ(plat::SonsJoues(), (std::vector<std::string>{son, son}));
}

TEST_F(Zefutil, WithoutAnAudioDeviceTheGamePlaysSilentlyAndStillRecordsItsSounds) {
    setenv("SDL_AUDIODRIVER", "aucun", 1);
    plat::Zefutil z;
    Joue(z);
    Joue(z);
    z.setPropriete1(7);
    Attend(10);
    EXPECT_FALSE(z.peripheriqueOuvert());
    EXPECT_EQ(plat::SonsJoues(), (std::vector<std::string>{son, son}));
    EXPECT_EQ(plat::AppelsZefutil(),
              (std::vector<std::string>{"1=7", "5=" + son, "1=6", "1=7", "5=" + son, "1=6", "1=7"}));
    // A missing sound file is the player's own business too: nothing heard, nothing thrown.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::Zefutil autre;
    son = "/nulle/part/data0003";
    Joue(autre);
    EXPECT_EQ(plat::SonsJoues().back(), son);
}

}  // namespace
