#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class FileOperations;

// A Linux file name is bytes, not text: one given on the command line may hold a "\" (a
// plain character there) or bytes that are no UTF-8. These carry such a name in a QString
// without loss: UTF-8 is decoded, and each byte that is not part of valid UTF-8 becomes
// the lone code unit U+DC00 + byte, which no decoded text holds.
QString hostNameFromBytes(QByteArrayView bytes);
// The bytes again.
QByteArray hostNameToBytes(QStringView name);
// The name for a message: as given, each byte that was no UTF-8 written as "\xNN".
QString shownHostName(QStringView name);
// The name in upper case, bytes that were no UTF-8 kept as they are.
QString upperHostName(QStringView name);
// name made absolute against the process's working directory (asked through files), if
// it is not.
QString absoluteHostName(const QString &name, FileOperations &files);
