#include "RecordingWindow.h"

#include <stdexcept>
#include <utility>

namespace {

std::string quoted(const std::string &text)
{
    return '"' + text + '"';
}

} // namespace

std::string name(ControlId control)
{
    return std::string(nameOf(control));
}

using enum ControlId;

// As the window is designed: options, question-number line and answer face showing.
RecordingWindow::RecordingWindow()
    : m_visible{rb1, rb2, rb3, rb4, rb5, Memo2, SpeedButton2}
{
}

void RecordingWindow::setText(MemoId memo, const std::string &text)
{
    record("setText " + name(memo) + ' ' + quoted(text));
    m_texts[memo] = text;
}

void RecordingWindow::setCaption(OptionId option, const std::string &caption)
{
    record("setCaption " + name(option) + ' ' + quoted(caption));
}

void RecordingWindow::show(ShowableId control)
{
    record("show " + name(control));
    m_visible.insert(control);
}

void RecordingWindow::hide(ShowableId control)
{
    record("hide " + name(control));
    m_visible.erase(control);
}

bool RecordingWindow::isChecked(OptionId option)
{
    record("isChecked " + name(option));
    return m_checked == option;
}

void RecordingWindow::clearChecked(OptionId option)
{
    record("clearChecked " + name(option));
    if (m_checked == option)
        m_checked.reset();
}

void RecordingWindow::setGaugeProgress(int progress)
{
    record("setGaugeProgress " + std::to_string(progress));
    m_gaugeProgress = progress;
}

void RecordingWindow::startFlicker()
{
    record("startFlicker");
    m_flicker = Flicker::Running;
}

void RecordingWindow::stopFlickerForGood()
{
    record("stopFlickerForGood");
    m_flicker = Flicker::StoppedForGood;
}

void RecordingWindow::choose(std::optional<OptionId> option)
{
    m_checked = option;
}

void RecordingWindow::failAt(const std::string &line)
{
    m_failAt = line;
}

std::vector<std::string> RecordingWindow::takeOperations()
{
    return std::exchange(m_operations, {});
}

std::string RecordingWindow::text(MemoId memo) const
{
    const auto found = m_texts.find(memo);
    return found == m_texts.end() ? std::string() : found->second;
}

bool RecordingWindow::isVisible(ControlId control) const
{
    return m_visible.contains(control);
}

void RecordingWindow::record(const std::string &line)
{
    m_operations.push_back(line);
    if (!m_failAt.empty() && line == m_failAt) {
        m_failAt.clear();
        throw std::runtime_error("Not enough timers available");
    }
}
