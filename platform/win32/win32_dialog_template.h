#pragma once
// A dialog of resources/dialogs.h as the in-memory template that
// DialogBoxIndirectParam takes: the dialog and its controls in dialog units,
// with their styles, texts in UTF-16 and the font, at the template's size in
// a face that scales.

#include <cstdint>
#include <vector>

#include "resources/dialogs.h"

// The template's words, the first of them aligned for the DLGTEMPLATE.
std::vector<uint16_t> buildDialogTemplate(const DialogTemplate& dialog);
