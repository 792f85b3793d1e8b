#pragma once

#include "WindowOperations.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A window without a screen: it writes down every operation as one readable line, keeps
// the state that the operations change, and lets a test play the user choosing an option.
class RecordingWindow : public WindowOperations
{
public:
    enum class Flicker { Off, Running, StoppedForGood };

    RecordingWindow();

    void setText(MemoId memo, const std::string &text) override;
    void setCaption(OptionId option, const std::string &caption) override;
    void show(ShowableId control) override;
    void hide(ShowableId control) override;
    bool isChecked(OptionId option) override;
    void clearChecked(OptionId option) override;
    void setGaugeProgress(int progress) override;
    void startFlicker() override;
    void stopFlickerForGood() override;

    // The user's choice; options form one group, so choosing one unchecks the rest.
    void choose(std::optional<OptionId> option);
    // The next operation whose line equals this one is recorded and then throws.
    void failAt(const std::string &line);
    // The lines recorded since the last call.
    std::vector<std::string> takeOperations();

    std::string text(MemoId memo) const;
    bool isVisible(ControlId control) const;
    std::optional<OptionId> checked() const { return m_checked; }
    int gaugeProgress() const { return m_gaugeProgress; }
    Flicker flicker() const { return m_flicker; }

private:
    void record(const std::string &line);

    std::vector<std::string> m_operations;
    std::string m_failAt;
    std::map<ControlId, std::string> m_texts;
    std::set<ControlId> m_visible;
    std::optional<OptionId> m_checked;
    int m_gaugeProgress = 0;
    Flicker m_flicker = Flicker::Off;
};

std::string name(ControlId control);
