#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Every control of the test window, in the order its layout declares them, with its kind.
// The identifiers below, the names as the layout writes them and the window's fields all
// come from this one list.
#define TEST_WINDOW_CONTROLS(X) \
    X(Memo, Memo1)              \
    X(Option, rb1)              \
    X(Option, rb2)              \
    X(Option, rb3)              \
    X(Option, rb4)              \
    X(Option, rb5)              \
    X(Face, SpeedButton1)       \
    X(Memo, Memo2)              \
    X(Face, SpeedButton2)       \
    X(Timer, Timer1)            \
    X(Timer, Timer2)            \
    X(Memo, Memo3)              \
    X(Gauge, Gauge1)            \
    X(Label, Label1)            \
    X(Label, Label2)

enum class ControlKind { Memo, Option, Face, Timer, Gauge, Label };

enum class ControlId {
#define TEST_WINDOW_CONTROL_ID(kind, name) name,
    TEST_WINDOW_CONTROLS(TEST_WINDOW_CONTROL_ID)
#undef TEST_WINDOW_CONTROL_ID
};

namespace TestWindow {

struct Entry
{
    ControlId id;
    ControlKind kind;
    std::string_view name;
};

#define TEST_WINDOW_CONTROL_ENTRY(kind, name) Entry{ControlId::name, ControlKind::kind, #name},
inline constexpr std::array controls{TEST_WINDOW_CONTROLS(TEST_WINDOW_CONTROL_ENTRY)};
#undef TEST_WINDOW_CONTROL_ENTRY

constexpr const Entry &entry(ControlId id)
{
    return controls[static_cast<std::size_t>(id)];
}

template<ControlKind... Kinds>
constexpr bool isOneOf(ControlKind kind)
{
    return ((kind == Kinds) || ...);
}

} // namespace TestWindow

constexpr ControlKind kindOf(ControlId id)
{
    return TestWindow::entry(id).kind;
}

// As the layout names it.
constexpr std::string_view nameOf(ControlId id)
{
    return TestWindow::entry(id).name;
}

// A control that the compiler has checked to be of one of the kinds given: an operation
// that takes a memo cannot be handed an option.
template<ControlKind... Kinds>
class ControlOf
{
public:
    consteval ControlOf(ControlId id)
        : m_id(id)
    {
        if (!isOfKinds(id))
            throw "a control of another kind";
    }

    // A control of some of these kinds is one of all of them.
    template<ControlKind... Narrower>
        requires(TestWindow::isOneOf<Kinds...>(Narrower) && ...)
    constexpr ControlOf(ControlOf<Narrower...> narrower)
        : m_id(narrower)
    {
    }

    constexpr operator ControlId() const { return m_id; }

    // Its place among the controls of these kinds, counted from 0 in the layout's order.
    constexpr std::size_t index() const
    {
        std::size_t before = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_id); ++i)
            before += isOfKinds(TestWindow::controls[i].id);
        return before;
    }

    static constexpr std::size_t count()
    {
        std::size_t found = 0;
        for (const TestWindow::Entry &control : TestWindow::controls)
            found += isOfKinds(control.id);
        return found;
    }

    // Every control of these kinds, in the layout's order.
    static constexpr auto all()
    {
        std::array<ControlOf, count()> found{};
        std::size_t next = 0;
        for (const TestWindow::Entry &control : TestWindow::controls) {
            if (isOfKinds(control.id))
                found[next++].m_id = control.id;
        }
        return found;
    }

private:
    constexpr ControlOf() = default;

    static constexpr bool isOfKinds(ControlId id) { return TestWindow::isOneOf<Kinds...>(kindOf(id)); }

    ControlId m_id{};
};

using MemoId = ControlOf<ControlKind::Memo>;
using OptionId = ControlOf<ControlKind::Option>;
// What can be shown and hidden; a timer cannot.
using ShowableId = ControlOf<ControlKind::Memo, ControlKind::Option, ControlKind::Face,
                             ControlKind::Gauge, ControlKind::Label>;
