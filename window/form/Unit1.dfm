object Form1: TForm1
  Left = 200
  Top = 129
  AlphaBlend = True
  AlphaBlendValue = 235
  BiDiMode = bdRightToLeftNoAlign
  BorderStyle = bsToolWindow
  Caption = 'Тест: маньяк ли ты?'
  ClientHeight = 514
  ClientWidth = 691
  Color = clMaroon
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clMaroon
  Font.Height = -11
  Font.Name = 'DS Zombie Cyr'
  Font.Style = []
  ParentBiDiMode = False
  VertScrollBar.Color = clRed
  VertScrollBar.ParentColor = False
  OnActivate = FormActivate
  PixelsPerInch = 96
  TextHeight = 12
  object SpeedButton1: TSpeedButton
    Left = 304
    Top = 400
    Width = 73
    Height = 81
    Hint = 'Нажмите для выхода'
    Glyph.Data = {
      @EXIT_FACE_GLYPH@}
    ParentShowHint = False
    ShowHint = True
    OnClick = SpeedButton1Click
  end
  object SpeedButton2: TSpeedButton
    Left = 304
    Top = 400
    Width = 73
    Height = 81
    Hint = 'Нажать для ответа'
    Glyph.Data = {
      @ANSWER_FACE_GLYPH@}
    ParentShowHint = False
    ShowHint = True
    OnMouseDown = SpeedButton2MouseDown
    OnMouseUp = SpeedButton2MouseUp
  end
  object Gauge1: TGauge
    Left = 32
    Top = 256
    Width = 625
    Height = 60
    Color = clRed
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowFrame
    Font.Height = -20
    Font.Name = 'Arial'
    Font.Style = []
    MaxValue = 110
    ParentColor = False
    ParentFont = False
    Progress = 0
    Visible = False
  end
  object Label1: TLabel
    Left = 24
    Top = 480
    Width = 209
    Height = 19
    Caption = ' www.example.com/maniac'
    Color = clMaroon
    Font.Charset = DEFAULT_CHARSET
    Font.Color = -1
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
  end
  object Label2: TLabel
    Left = 448
    Top = 480
    Width = 218
    Height = 19
    Caption = ' www.example.net/homepage'
    Color = clMaroon
    Font.Charset = DEFAULT_CHARSET
    Font.Color = -1
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
  end
  object Memo1: TMemo
    Left = 32
    Top = 48
    Width = 625
    Height = 169
    Alignment = taCenter
    Color = clInactiveCaption
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'DS Zombie Cyr'
    Font.Style = []
    Lines.Strings = (
      'Memo1')
    ParentFont = False
    TabOrder = 0
  end
  object rb1: TRadioButton
    Left = 40
    Top = 232
    Width = 609
    Height = 17
    Caption = 'rb1'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 1
  end
  object rb2: TRadioButton
    Left = 40
    Top = 264
    Width = 609
    Height = 17
    Caption = 'rb2'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 2
  end
  object rb3: TRadioButton
    Left = 40
    Top = 296
    Width = 609
    Height = 17
    Caption = 'rb3'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 3
  end
  object rb4: TRadioButton
    Left = 40
    Top = 328
    Width = 609
    Height = 17
    Caption = 'rb4'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 4
  end
  object rb5: TRadioButton
    Left = 40
    Top = 360
    Width = 609
    Height = 17
    Caption = 'rb5'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 5
  end
  object Memo2: TMemo
    Left = 256
    Top = 8
    Width = 185
    Height = 33
    Alignment = taCenter
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -21
    Font.Name = 'DS Zombie Cyr'
    Font.Style = []
    Lines.Strings = (
      'Memo2')
    ParentFont = False
    TabOrder = 6
  end
  object Memo3: TMemo
    Left = 240
    Top = 344
    Width = 217
    Height = 25
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clMaroon
    Font.Height = -20
    Font.Name = 'DS Zombie Cyr'
    Font.Style = []
    Lines.Strings = (
      'Me'
      'm'
      'o3')
    ParentFont = False
    TabOrder = 7
    Visible = False
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
  end
  object Timer2: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer2Timer
  end
end
