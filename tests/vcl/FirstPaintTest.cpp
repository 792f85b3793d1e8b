#include "FormTestSupport.h"

#include <QPaintEvent>

#include <optional>

namespace {

// Records, at its first paint, whether its activation handler had run.
class FirstPaintForm : public TestForm
{
public:
    FirstPaintForm()
    {
        SetBounds(100, 100, 200, 150);
        OnActivate = [this](TObject *) { m_activated = true; };
    }

    std::optional<bool> activatedAtFirstPaint;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!activatedAtFirstPaint)
            activatedAtFirstPaint = m_activated;
        TestForm::paintEvent(event);
    }

private:
    bool m_activated = false;
};

// The activation handler puts up what the window first shows: painted before it, the
// designed texts would flash.
TEST(FirstPaintTest, ComesAfterTheActivationThatCameWithTheWindow)
{
    FirstPaintForm form;
    form.show();
    ASSERT_TRUE(waitFor([&] { return form.activatedAtFirstPaint.has_value(); }));
    EXPECT_TRUE(*form.activatedAtFirstPaint);
}

// Shown again after it was hidden, the form paints at once: only the first expose waits.
TEST(FirstPaintTest, PaintsAgainWhenShownAgain)
{
    FirstPaintForm form;
    form.show();
    ASSERT_TRUE(waitFor([&] { return form.activatedAtFirstPaint.has_value(); }));
    form.hide();
    form.activatedAtFirstPaint.reset();
    form.show();
    EXPECT_TRUE(waitFor([&] { return form.activatedAtFirstPaint.has_value(); }));
}

} // namespace
