#pragma once

#include <QString>

class Clipboard;
class Clock;
class DialogService;
class DosFileSystem;
class Printer;
class Random;
class Sound;
class SystemSource;

// The services through which the program reaches the outside world.
struct Platform
{
    DialogService &dialogs;
    Clock &clock;
    Random &random;
    DosFileSystem &fs;
    Clipboard &clipboard;
    Printer &printer;
    Sound &sound;
    SystemSource &system;
    QString programDir;  // host path of the program's directory
    QString commandLine; // the arguments after the program name, joined by blanks
};
