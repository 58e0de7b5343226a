#pragma once

#include "sysinfo/windowsdirectory.h"

#include <QString>
#include <QtGlobal>

class QWidget;
struct Platform;

// The windowing system's version, "3.10", with the regional decimal separator.
QString windowsVersion(const Platform &platform);
// The DOS version, "6.22", with the regional decimal separator.
QString dosVersion(const Platform &platform);
// Colours of the screen window is on: planes x 2^bits.
qint32 colourCount(const Platform &platform, const QWidget *window);
// A value of System.ini in the windows directory, "unknown" when missing or empty.
// Missing "boot.description" keys are answered by the machine itself.
QString systemIniValue(const Platform &platform, const QString &section, const QString &key);
