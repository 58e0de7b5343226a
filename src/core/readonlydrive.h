#pragma once

#include <QString>

class DosFileSystem;

// Drive1's entry count as the probe counts it: a drive list starts at A:, this
// machine's has no A: and B:, so they are added or the last two drives go unprobed.
int driveListCount(const DosFileSystem &fs);
// Probes drives C: to driveCount + 1 for the read-only device: the last one found
// ("X:"), or an empty text when there is none.
QString findReadOnlyDrive(DosFileSystem &fs, int driveCount);
QString findReadOnlyDrive(DosFileSystem &fs);
