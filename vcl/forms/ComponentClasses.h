#pragma once

#include "TComponent.h"

#include <QString>

#include <memory>

// The component classes that a stored layout may name.
namespace ComponentClasses {

// A new component of the class of that name (ignoring case); nullptr when no such
// class is registered.
std::unique_ptr<TComponent> create(const QString &className);

} // namespace ComponentClasses
