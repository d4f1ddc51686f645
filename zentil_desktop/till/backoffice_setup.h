#pragma once

// Where the back office is, as the till puts it into force and keeps it.

#include "till/backoffice_form.h"

#include <QStringList>

// Reads where the back office is (settings file, environment, command line),
// gives the client its request time limit and the printers the receipt folder.
void applyBackOfficeSettings(const QStringList &arguments);

// Writes the form into the settings file (what else the file holds stays)
// and puts the result into force. False when the file cannot be written.
bool saveBackOfficeForm(const BackOfficeForm &form, const QStringList &arguments);
