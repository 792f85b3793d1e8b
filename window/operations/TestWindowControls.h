#pragma once

#include "WindowControls.h"

class TGauge;
class TLabel;
class TMemo;
class TRadioButton;
class TSpeedButton;
class TTimer;

// The platform class that each kind of the test window's controls is.
template<ControlKind Kind>
struct ControlClassOf;
template<> struct ControlClassOf<ControlKind::Memo> { using type = TMemo; };
template<> struct ControlClassOf<ControlKind::Option> { using type = TRadioButton; };
template<> struct ControlClassOf<ControlKind::Face> { using type = TSpeedButton; };
template<> struct ControlClassOf<ControlKind::Timer> { using type = TTimer; };
template<> struct ControlClassOf<ControlKind::Gauge> { using type = TGauge; };
template<> struct ControlClassOf<ControlKind::Label> { using type = TLabel; };

template<ControlKind Kind>
using ControlClass = typename ControlClassOf<Kind>::type;

// The controls of the test window, one field for each, named as its stored layout names
// them. The window operations work on them; the form that owns them binds them by name.
struct TestWindowControls
{
#define TEST_WINDOW_FIELD(kind, name) ControlClass<ControlKind::kind> *name = nullptr;
    TEST_WINDOW_CONTROLS(TEST_WINDOW_FIELD)
#undef TEST_WINDOW_FIELD
};
