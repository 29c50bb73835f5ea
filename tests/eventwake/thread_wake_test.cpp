// SPDX-License-Identifier: MIT

#include "eventwake/thread_wake.h"

#include "qt_test_support.h"

#include <QThread>
#include <QtTest>

#include <thread>
#include <vector>

class ThreadWakeTest : public QObject {
    Q_OBJECT

private slots:
    void wakesFromManyThreadsFoldIntoOneOnTheOwnersThread();
};

void ThreadWakeTest::wakesFromManyThreadsFoldIntoOneOnTheOwnersThread()
{
    ThreadWake wake;
    int woken = 0;
    QThread* woken_on = nullptr;
    connect(&wake, &ThreadWake::woken, this, [&] {
        ++woken;
        woken_on = QThread::currentThread();
    });

    for (int round = 1; round <= 2; ++round) {
        std::vector<std::thread> wakers;
        for (int i = 0; i < 8; ++i)
            wakers.emplace_back([&wake] {
                for (int j = 0; j < 100; ++j)
                    wake.wake();
            });
        for (std::thread& waker : wakers)
            waker.join();
        QCOMPARE(woken, round - 1); // nothing comes before the loop runs

        WAIT_VERIFY2(woken == round, "the wakes were not heard");
        serve_pending_events();
        QCOMPARE(woken, round);
        QCOMPARE(woken_on, QThread::currentThread());
    }
}

QTEST_GUILESS_MAIN(ThreadWakeTest)
#include "thread_wake_test.moc"
