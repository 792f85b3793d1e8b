object Form1: TForm1
  Left = 200
  Top = -129
  Caption = 'Тест: маньяк ли ты?'
  Hint = 'it''s '#1058'x'#13#10 +
    'next'
  Font.Style = [fsBold, fsItalic]
  BorderIcons = []
  AlphaBlend = True
  OnActivate = FormActivate
  object Memo1: TMemo
    Lines.Strings = (
      'Memo1'
      'a' +
        'b')
  end
  object SpeedButton1: TSpeedButton
    Glyph.Data = {
      0A0B0C0D
      0E0F}
  end
end
