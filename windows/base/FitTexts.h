// Makes a form laid out at fixed positions show every text whole when its
// texts are longer than the layout was drawn for (a translation). UI thread
// only.
#pragma once

class QAbstractButton;
class QWidget;

namespace vcl {

// Widens each label, button, check box, radio button and group title of
// form (at any depth) that cuts its text, and makes room for it the way a
// column is inserted into a table: whatever lies right of the growing
// control moves right by the growth, frames and group boxes across it grow
// with it, and the form grows by the same amount; buttons at the form's
// right edge (and those beside them) stay there. Only widths change, and
// only where a text does not fit: a form whose texts all fit keeps every
// position and size. Controls managed by a layout are left to that layout.
// Returns by how many pixels the form's content grew (0 when it fits);
// the form's own size is left to the caller.
int FitTexts(QWidget* form);

// The width the style leaves button's text.
int TextRoom(QAbstractButton* button);

// Whether the windows' texts are translated, that is whether a translation
// of them is installed in the application now.
bool TextsTranslated();

} // namespace vcl
