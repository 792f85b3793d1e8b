object Form1: TForm1
  Caption = #1058#1077#1089#1090
  Color = clMaroon
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
  end
end
