#pragma once

#include <QString>

// The text of a PDF file as pdftotext reads it (layout kept, pages split by
// form feeds); an empty text when the file cannot be read.
QString pdfText(const QString &path);
