// A pseudo-terminal pair for tests: the program opens the slave by its path
// as it would a serial device; the test plays the drive on the master.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class PtyPair {
public:
    // Opens the pair and closes the test's own slave descriptor, so that the
    // program under test is the slave's only user. Fails the test on error.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Another program's pair on the number of a pair just closed: the kernel
    // gives out the lowest free number once it has released the old one in
    // the background. Null when another number is all it gives within
    // timeoutMs.
    static std::unique_ptr<PtyPair> OnNumberOf(const QString& slavePath, int timeoutMs = 5000);

    QString SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // Bytes the program wrote, collected while the Qt event loop keeps
    // running, until `bytes` have come or the deadline passes.
    QByteArray ReadAtLeast(int bytes, int timeoutMs = 5000);
    // Everything that arrives within quietMs of the last byte.
    QByteArray ReadUntilQuiet(int quietMs = 200);
    // Drive output towards the program.
    void Write(const QByteArray& bytes);
    // The line rate the slave side is set to, in bit/s (0 when unknown).
    int SlaveBaudRate() const;
    // Closes the master: the device is gone for the program.
    void CloseMaster();

private:
    QByteArray ReadNow();

    int master_ = -1;
    QString slavePath_;
};
