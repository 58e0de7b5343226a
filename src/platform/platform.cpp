/*
 * Hands a timing loop to the platform's runner and returns its result.
 */
#include "platform.h"

#include "platform/time/clockedloop.h"

qint64 runClockedLoop(Platform &platform, ClockedLoop &loop)
{
    return platform.runClocked ? platform.runClocked(loop)
                               : loop.run(platform.clock, platform.random);
}
