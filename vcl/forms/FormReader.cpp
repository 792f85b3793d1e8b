#include "FormReader.h"

#include "ComponentClasses.h"
#include "Exception.h"
#include "PropertyValue.h"
#include "TForm.h"

#include <QApplication>
#include <QSet>

#include <algorithm>

namespace {

[[noreturn]] void fail(int line, const QString &what)
{
    throw EReadError(QStringLiteral("line %1: %2").arg(line).arg(what));
}

bool isEvent(const QString &propertyName)
{
    return propertyName.size() > 2 && propertyName.startsWith(QLatin1String("On")) && propertyName.at(2).isUpper();
}

// A handler of the other signature, to tell a handler of the wrong kind from an event
// that the class lacks.
TMethod otherKind(const TMethod &method)
{
    if (std::holds_alternative<TNotifyEvent>(method))
        return TMouseEvent();
    return TNotifyEvent();
}

// The form class's published handlers, by the names the layout gives them.
class Handlers
{
public:
    explicit Handlers(TForm &form)
        : m_methods(form.publishedMethods())
    {
    }

    const TMethod *find(const QString &name) const
    {
        const auto found = std::find_if(m_methods.begin(), m_methods.end(),
                                        [&name](const PublishedMethod &method) { return method.name == name; });
        return found == m_methods.end() ? nullptr : &found->handler;
    }

private:
    std::vector<PublishedMethod> m_methods;
};

void readEvent(const Handlers &handlers, TComponent &component, const DfmObject &object, const DfmProperty &property)
{
    const QString name = PropertyValue::toIdentifier(property);
    const TMethod *method = handlers.find(name);
    if (!method)
        PropertyValue::fail(property, QStringLiteral("the form has no method %1").arg(name));
    if (component.assignEvent(property.name, *method))
        return;
    // Reading stops here, so the empty handler that the probe may leave does no harm.
    if (component.assignEvent(property.name, otherKind(*method)))
        PropertyValue::fail(property, QStringLiteral("%1 has the wrong parameters for this event").arg(name));
    PropertyValue::fail(property, QStringLiteral("%1 has no such event").arg(object.className));
}

void readProperties(const Handlers &handlers, TComponent &component, const DfmObject &object)
{
    for (const DfmProperty &property : object.properties) {
        if (isEvent(property.name))
            readEvent(handlers, component, object, property);
        else if (!component.readProperty(property))
            PropertyValue::fail(property, QStringLiteral("%1 has no such property").arg(object.className));
    }
}

class FieldBinder
{
public:
    explicit FieldBinder(TForm &form)
        : m_fields(form.publishedFields())
    {
    }

    void bind(const DfmObject &object, TComponent *component)
    {
        const auto field = std::find_if(m_fields.begin(), m_fields.end(), [&object](const PublishedField &published) {
            return published.name.compare(object.name, Qt::CaseInsensitive) == 0;
        });
        if (field == m_fields.end())
            return;
        if (!field->assign(component))
            fail(object.line, QStringLiteral("the form's field %1 cannot hold a %2").arg(field->name, object.className));
        m_bound.insert(field->name);
    }

    void checkAllBound(const DfmObject &root) const
    {
        for (const PublishedField &field : m_fields) {
            if (!m_bound.contains(field.name))
                fail(root.line, QStringLiteral("the form's field %1 has no component in the layout").arg(field.name));
        }
    }

private:
    std::vector<PublishedField> m_fields;
    QSet<QString> m_bound;
};

TComponent *createChild(TForm &form, const Handlers &handlers, const DfmObject &object)
{
    if (!object.children.empty())
        fail(object.children.front().line,
             QStringLiteral("%1 (%2) cannot hold other components").arg(object.name, object.className));
    std::unique_ptr<TComponent> component = ComponentClasses::create(object.className);
    if (!component)
        fail(object.line, QStringLiteral("unknown class %1").arg(object.className));
    if (form.FindComponent(object.name))
        fail(object.line, QStringLiteral("a component named %1 already exists").arg(object.name));
    component->Name = object.name;
    component->beginLoading();
    TComponent *child = form.InsertComponent(std::move(component));
    readProperties(handlers, *child, object);
    return child;
}

// A text box lays out its empty document in the application's font as it is created, so
// Qt would look up and load that font although no control shows it. While the components
// are created the application's font is the form's own, which the form measures anyway.
class FormFontWhileCreating
{
public:
    explicit FormFontWhileCreating(const TForm &form)
        : m_applicationFont(QApplication::font())
    {
        QApplication::setFont(form.Font().toQFont());
    }
    ~FormFontWhileCreating() { QApplication::setFont(m_applicationFont); }
    FormFontWhileCreating(const FormFontWhileCreating &) = delete;
    FormFontWhileCreating &operator=(const FormFontWhileCreating &) = delete;

private:
    QFont m_applicationFont;
};

void createChildren(TForm &form, const Handlers &handlers, const DfmObject &root)
{
    const FormFontWhileCreating formFont(form);
    FieldBinder fields(form);
    for (const DfmObject &object : root.children)
        fields.bind(object, createChild(form, handlers, object));
    fields.checkAllBound(root);
}

} // namespace

void readForm(TForm &form, const DfmObject &root)
{
    const Handlers handlers(form);
    form.Name = root.name;
    form.beginLoading();
    readProperties(handlers, form, root);
    createChildren(form, handlers, root);
    form.finishReading();
    for (TComponent *component : form.Components())
        component->Loaded();
    form.Loaded();
}
