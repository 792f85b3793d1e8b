#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The platform's colour values: 0x00BBGGRR for a fixed colour, 0xFF0000nn for the
// user's system colour number nn.
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor systemColor(int index) { return static_cast<TColor>(0xFF000000u | unsigned(index)); }

constexpr TColor clInactiveCaption = systemColor(3);
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowFrame = systemColor(6);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clBtnShadow = systemColor(16);
constexpr TColor clBtnHighlight = systemColor(20);
constexpr TColor clInfoBk = systemColor(24);

// System colours come from the application palette (the classic style's); a value that
// names no colour, such as -1, is drawn black.
QColor colorToQColor(TColor color);

// The colour that an identifier of the stored layout names ("clMaroon", "clWindow").
std::optional<TColor> identToColor(const QString &ident);
