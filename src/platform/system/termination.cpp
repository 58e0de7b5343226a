#include "termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

volatile std::sig_atomic_t termination_detail::caughtSignal = 0;

namespace {
constexpr int CaughtSignals[] = {SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};
// Ends the process should the orderly way not have done so in time.
timer_t lastResort;
bool lastResortArmed = false;
constexpr long LastResortNanoseconds = 900'000'000;

void onSignal(int number)
{
    // Only async-signal-safe work here; the event loop does the rest.
    if (termination_detail::caughtSignal == 0) {
        termination_detail::caughtSignal = number;
        if (lastResortArmed) {
            const itimerspec once = {{0, 0}, {0, LastResortNanoseconds}};
            timer_settime(lastResort, 0, &once, nullptr);
        }
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// Something the program waits on (a blocked write, a window system that does not answer)
// has held it past the time it has to end. What it left open is closed by the kernel; the
// file layer's saves are atomic, so no file is left half-written.
void onLastResort(int)
{
    _exit(128 + termination_detail::caughtSignal);
}

void armLastResort()
{
    struct sigaction action = {};
    action.sa_handler = onLastResort;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    lastResortArmed = timer_create(CLOCK_MONOTONIC, &event, &lastResort) == 0;
}
} // namespace

void catchTerminationSignals()
{
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    armLastResort();
    sigset_t caught;
    sigemptyset(&caught);
    sigaddset(&caught, SIGALRM);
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
    if (lastResortArmed) {
        const itimerspec off = {};
        timer_settime(lastResort, 0, &off, nullptr);
    }
    termination_detail::caughtSignal = 0;
}
