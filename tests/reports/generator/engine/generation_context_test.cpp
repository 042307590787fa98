/*
 * Drives CheckCancel of a GenerationContext with a fake progress whose Cancel is already pressed,
 * and counts the beeps through a callback. One test passes kNoPrompt and expects a beep and no
 * stop; the other passes a question and expects the canned answer to come back.
 */
#include "reports/generator/engine/generation_context.h"

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace tickvane::reports::generator {
namespace {

// A progress whose Cancel is pressed once, and whose questions get `answer`.
class PressedCancel : public platform::Progress {
public:
    explicit PressedCancel(bool answer) : answer_(answer) {}
    void SetTitle(std::string_view) override {}
    void SetLine(int, std::string_view) override {}
    void SetPosition(std::int64_t, std::int64_t) override {}
    [[nodiscard]] bool Canceled() override { return pressed_; }
    void ResetCancel() override { pressed_ = false; }
    [[nodiscard]] bool Ask(std::string_view, bool) override { return answer_; }
    void Message(std::string_view) override {}

    // True from construction, so the first CheckCancel finds a press. It is public because a test
    // reads it to see that ResetCancel was called.
    bool pressed_ = true;

private:
    bool answer_;
};

TEST(CheckCancel, BetweenStepsAPressOnlyBeepsAndIsForgotten) {
    const tickvane::test::TestHome home;
    PressedCancel progress(true);
    GenerationContext context(progress, platform::Show::No);
    int beeps = 0;
    context.SetBeep([&] { ++beeps; });
    EXPECT_FALSE(context.CheckCancel(kNoPrompt));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(progress.pressed_);
    // The first call cleared the press, so this one has nothing to report and the count stays at
    // 1.
    EXPECT_FALSE(context.CheckCancel(kNoPrompt)) << "nothing pressed since";
    EXPECT_EQ(beeps, 1);
}

TEST(CheckCancel, WithAPromptTheAnswerDecidesWithoutABeep) {
    const tickvane::test::TestHome home;
    for (const bool confirmed : {true, false}) {
        PressedCancel progress(confirmed);
        GenerationContext context(progress, platform::Show::No);
        int beeps = 0;
        context.SetBeep([&] { ++beeps; });
        EXPECT_EQ(context.CheckCancel("Stop?"), confirmed);
        EXPECT_EQ(beeps, 0);
    }
}

}  // namespace
}  // namespace tickvane::reports::generator
