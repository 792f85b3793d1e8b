#include "TColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace {

struct NamedColor
{
    const char *name;
    TColor value;
};

constexpr std::array namedColors{
    NamedColor{"clBlack", clBlack},
    NamedColor{"clMaroon", clMaroon},
    NamedColor{"clGreen", 0x008000},
    NamedColor{"clOlive", 0x008080},
    NamedColor{"clNavy", 0x800000},
    NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x808000},
    NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0},
    NamedColor{"clRed", clRed},
    NamedColor{"clLime", 0x00FF00},
    NamedColor{"clYellow", 0x00FFFF},
    NamedColor{"clBlue", 0xFF0000},
    NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0xFFFF00},
    NamedColor{"clWhite", clWhite},
    NamedColor{"clInactiveCaption", clInactiveCaption},
    NamedColor{"clWindow", clWindow},
    NamedColor{"clWindowFrame", clWindowFrame},
    NamedColor{"clWindowText", clWindowText},
    NamedColor{"clBtnFace", clBtnFace},
    NamedColor{"clBtnShadow", clBtnShadow},
    NamedColor{"clBtnHighlight", clBtnHighlight},
    NamedColor{"clInfoBk", clInfoBk},
};

QColor systemColorToQColor(TColor color)
{
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case clInactiveCaption: return palette.color(QPalette::Dark);
    case clWindow: return palette.color(QPalette::Base);
    case clWindowFrame: return palette.color(QPalette::Shadow);
    case clWindowText: return palette.color(QPalette::Text);
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnShadow: return palette.color(QPalette::Dark);
    case clBtnHighlight: return palette.color(QPalette::Light);
    case clInfoBk: return palette.color(QPalette::ToolTipBase);
    default: return Qt::black;
    }
}

} // namespace

QColor colorToQColor(TColor color)
{
    if ((static_cast<quint32>(color) & 0xFF000000u) == 0xFF000000u)
        return systemColorToQColor(color);
    if ((static_cast<quint32>(color) & 0xFF000000u) != 0)
        return Qt::black;
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::optional<TColor> identToColor(const QString &ident)
{
    for (const NamedColor &named : namedColors) {
        if (ident.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    return std::nullopt;
}
