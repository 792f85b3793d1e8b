#pragma once

class TGauge;
class TLabel;
class TMemo;
class TRadioButton;
class TSpeedButton;
class TTimer;

// The controls of the test window, as its stored layout names them. The window operations
// work on them; the form that owns them binds them by name.
struct TestWindowControls
{
    TMemo *Memo1 = nullptr;
    TRadioButton *rb1 = nullptr;
    TRadioButton *rb2 = nullptr;
    TRadioButton *rb3 = nullptr;
    TRadioButton *rb4 = nullptr;
    TRadioButton *rb5 = nullptr;
    TSpeedButton *SpeedButton1 = nullptr;
    TMemo *Memo2 = nullptr;
    TSpeedButton *SpeedButton2 = nullptr;
    TTimer *Timer1 = nullptr;
    TTimer *Timer2 = nullptr;
    TMemo *Memo3 = nullptr;
    TGauge *Gauge1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
};
