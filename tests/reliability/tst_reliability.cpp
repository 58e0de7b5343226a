/*
 * Holds the helpers that the reliability tests share and the program's entry point: they trigger
 * menu items, answer dialogs, and turn files, boxes and drawn texts into values that can be
 * compared.
 */
#include "reliability.h"

#include "common/testclasses.h"
#include "platform/ui/drawingsurface.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void Machine::trigger(const char *item)
{
    app.menuItem(QLatin1String(item))->trigger();
}

// The marker differs from an empty result, so a lost file is not mistaken for an emptied one.
QByteArray Machine::hostBytes(const QString &dosPath) const
{
    QFile file(fake.hostPath(dosPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Machine::hostEntries(const QString &dosDir) const
{
    return QDir(fake.hostPath(dosDir))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString Machine::lastBox() const
{
    if (fake.dialogs.boxes.isEmpty())
        return QString();
    // Indexed by the icon's number, so the order must follow that enumeration.
    const char *icons[] = {"none", "exclamation", "information"};
    const FakeDialogService::Box &box = fake.dialogs.boxes.last();
    return box.title + " | " + icons[int(box.icon)] + " | " + box.text;
}

QStringList Machine::drawnTexts()
{
    QStringList texts;
    for (const auto &printed : app.surface().printedTexts())
        texts << printed.text;
    return texts;
}

// Captures the text by value, because the script runs later, when the dialog is open.
std::function<void(QDialog *)> typeFileName(const QString &text)
{
    return [text](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("TXT_TextBox")->setText(text);
        dialog->findChild<QPushButton *>("BTN_Ok")->click();
    };
}

QByteArray benchmarkFile(const QByteArray &scores, const QByteArray &notes)
{
    QByteArray text = "TKW Benchmark 3.0\r\n" + scores + "\r\n";
    // The thirteen lines run from k = 2 to 14; the one for 7 is empty.
    for (int k = 2; k <= 14; ++k)
        text += k == 7 ? QByteArray("\r\n") : "Info " + QByteArray::number(k) + "\r\n";
    return text + "D:\r\n" + notes;
}

TKW_TEST_CLASSES_MAIN(QApplication)
