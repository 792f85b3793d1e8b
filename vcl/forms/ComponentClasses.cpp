/*
 * Creates components by class name from a fixed table of names and factory functions; create
 * searches the table in order and calls the factory of the first match.
 */
#include "ComponentClasses.h"

#include "TGauge.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TTimer.h"

#include <array>

namespace ComponentClasses {

namespace {

// Gives each class a factory of the same signature, so that a plain function pointer fits the
// constexpr table.
template<class ComponentClass>
std::unique_ptr<TComponent> make()
{
    return std::make_unique<ComponentClass>();
}

struct ComponentClass
{
    const char *name;
    std::unique_ptr<TComponent> (*create)();
};

// One line per class.
constexpr std::array registeredClasses{
    ComponentClass{"TSpeedButton", make<TSpeedButton>},
    ComponentClass{"TGauge", make<TGauge>},
    ComponentClass{"TLabel", make<TLabel>},
    ComponentClass{"TMemo", make<TMemo>},
    ComponentClass{"TRadioButton", make<TRadioButton>},
    ComponentClass{"TTimer", make<TTimer>},
};

} // namespace

std::unique_ptr<TComponent> create(const QString &className)
{
    for (const ComponentClass &registered : registeredClasses) {
        // Case is ignored, so "tlabel" makes a TLabel.
        if (className.compare(QLatin1String(registered.name), Qt::CaseInsensitive) == 0)
            return registered.create();
    }
    return nullptr;
}

} // namespace ComponentClasses
