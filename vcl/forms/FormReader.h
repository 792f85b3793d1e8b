#pragma once

#include "DfmObject.h"

class TForm;

// Builds a form from its stored layout. The root's properties apply to the form; each
// child object becomes a component of its registered class, added to the form in
// creation order, named, given its properties, and stored in the form's field of that
// name. A property OnXxx = Handler binds the form's method of that name to the event.
// Then every field must hold its component, and the layout is scaled to the screen.
// Any fault throws EReadError naming the line and what is wrong.
void readForm(TForm &form, const DfmObject &root);
