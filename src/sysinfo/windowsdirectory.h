#pragma once

#include <QString>

struct Platform;

// The program's own WINDOWS folder in DOS form, without a trailing "\".
QString windowsDirectory(const Platform &platform);
