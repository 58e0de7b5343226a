#pragma once

#include <QString>

// A directory in DOS form without its trailing "\" (the root "C:\" becomes "C:").
QString withoutTrailingBackslash(QString dir);
// name in the DOS directory dir, one "\" between them whether or not dir ends in one.
QString dosJoin(const QString &dir, const QString &name);
