#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Whether the desktop asks programs to keep animation down, as GNOME's and KDE's "reduce
// animation" do: on X11 it is the XSETTINGS value Gtk/EnableAnimations, published by the
// settings manager in the _XSETTINGS_SETTINGS property of the window that owns the selection
// _XSETTINGS_S<screen>. The value is followed while the program runs: a change of the
// property, a manager that goes or a new one that comes. Without X11 or without a manager,
// animation is not reduced.
class DesktopAnimationSetting : public QAbstractNativeEventFilter
{
public:
    DesktopAnimationSetting();
    ~DesktopAnimationSetting() override;

    bool reduced() const { return m_reduced; }
    // Called with the new value whenever it changes.
    std::function<void(bool reduced)> onChanged;

    // The integer setting of that name in the contents of _XSETTINGS_SETTINGS; nullopt when
    // the data holds no such integer or is malformed.
    static std::optional<std::int32_t> integerSetting(QByteArrayView settings, QByteArrayView name);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct X11;

    void findManager();
    void readSettings();
    void setReduced(bool reduced);

    std::unique_ptr<X11> m_x11;
    bool m_reduced = false;
};
