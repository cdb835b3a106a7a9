#include "peds/PedBehaviour.h"
#include "support/PedFixture.h"

namespace {

class PedSpeech : public test::PedFixture {
protected:
    PedSpeech() { CPed::ResetSpeechBlocks(); }
};

TEST_F(PedSpeech, AnUrgentCryThatIsHeldBackStillEndsTheSpeakersSilence) {
    CPed* first = AddPed();
    CPed* second = AddPed({3.0f, 0.0f, 0.0f});
    first->RequestSpeech(SpeechPhrase::Death);
    first->ServiceSpeech();
    ASSERT_EQ(first->speech.lastSpeech, SpeechPhrase::Death);

    second->RequestSpeech(SpeechPhrase::Chat);
    second->ServiceSpeech();
    ASSERT_EQ(second->speech.lastSpeech, SpeechPhrase::Chat);
    // The same cry from somebody else so soon is not heard, but the speaker is not made to wait any longer.
    second->RequestSpeech(SpeechPhrase::Death);
    second->ServiceSpeech();
    EXPECT_EQ(second->speech.lastSpeech, SpeechPhrase::Chat);
    EXPECT_EQ(second->speech.pendingSpeech, SpeechPhrase::None);
    second->RequestSpeech(SpeechPhrase::Hit);
    second->ServiceSpeech();
    EXPECT_EQ(second->speech.lastSpeech, SpeechPhrase::Hit);
}

} // namespace
