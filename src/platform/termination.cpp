#include "termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

volatile std::sig_atomic_t termination_detail::caughtSignal = 0;

namespace {
constexpr int CaughtSignals[] = {SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    // Only async-signal-safe work here; the event loop does the rest.
    if (termination_detail::caughtSignal == 0)
        termination_detail::caughtSignal = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}
} // namespace

void catchTerminationSignals()
{
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    sigset_t caught;
    sigemptyset(&caught);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : CaughtSignals) {
        struct sigaction before = {};
        sigaction(number, nullptr, &before);
        // nohup asks for HUP to be ignored. A shell without job control ignores INT in
        // what it starts in the background, but a kill -INT is still meant to end it.
        if (number == SIGHUP && before.sa_handler == SIG_IGN)
            continue;
        sigaction(number, &action, nullptr);
        sigaddset(&caught, number);
    }
    pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
}

void quitOnTerminationSignals()
{
    if (signalPipe[0] < 0)
        return;
    auto *notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (terminationSignal() != 0)
            QCoreApplication::exit(terminationStatus());
    });
}

void forgetTerminationSignal()
{
    termination_detail::caughtSignal = 0;
}
