#include "TComponent.h"

bool TComponent::readProperty(const DfmProperty &property)
{
    return property.name == QLatin1String("Name");
}
