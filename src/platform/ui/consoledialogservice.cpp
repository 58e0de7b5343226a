/*
 * Answers dialogs without showing them: boxes return Ok, input boxes their default text, and modal
 * windows are closed at once. Exclamation texts gather in m_errors until takeErrors hands them
 * over.
 */
#include "consoledialogservice.h"

#include <QCoreApplication>
#include <QDialog>

MsgAnswer ConsoleDialogService::messageBox(const QString &text, MsgButtons, MsgIcon icon,
                                           const QString &title, QWidget *)
{
    if (icon == MsgIcon::Exclamation) {
        QString line = text;
        // Each error stays on one line of output.
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        m_errors << (title.isEmpty() ? line : title + QStringLiteral(": ") + line);
    }
    return MsgAnswer::Ok;
}

QString ConsoleDialogService::inputBox(const QString &, const QString &, const QString &defaultText)
{
    return defaultText;
}

void ConsoleDialogService::showModal(QDialog *dialog)
{
    dialog->close();
}

QStringList ConsoleDialogService::takeErrors()
{
    // The swap leaves m_errors empty, so no error is reported twice.
    QStringList errors;
    errors.swap(m_errors);
    return errors;
}

void ConsoleDialogService::processPendingEvents()
{
    QCoreApplication::processEvents();
}
