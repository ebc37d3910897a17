// SPDX-License-Identifier: MIT
#pragma once
// TkvComPort owns one serial device through which a GPS receiver sends its NMEA text. It is
// set to 8 data bits, no parity, one stop bit, raw, no flow control, DTR and RTS off (where the
// device allows) and opened exclusively. It never writes to the device.
//
// Threads. One worker thread, living from construction to destruction, waits (poll, no time-
// out, no busy loop) until the open device has data or hangs up. It never reads and never
// calls the owner: it posts the received-characters event to the thread the port was created
// on (which must run a Qt event loop) and then waits until that thread has handled it. There
// OnRxChar fires and the owner calls Read(). Only the owner's thread opens, reads and closes
// the device; before closing, it takes the device out of the worker's wait, so the worker
// never waits on a closed or reused descriptor. Destruction closes the device and joins the
// worker, which never waits for the owner's thread, so it cannot deadlock.
//
// Hang-up (device unplugged, pseudo-terminal closed) closes the port and fires OnClosed.
// Every diagnostic goes to GpsLog: "[-] [TkvComPort.<operation> / <call>] <system text>" for a
// failed call, "[*] COM Port Opened" and "[*] COM Port Closed (Action|Exception|Hang-up)".
#include "gps/SerialLink.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kalvor::gps {

class TkvComPort : public QObject, public TkvSerialLink {
public:
    // Starts the worker. Owned by one owner (normally TkvNMEAManager): give it no QObject parent.
    TkvComPort();
    ~TkvComPort() override;

    bool Active() const override { return fd_ >= 0; }
    void SetActive(bool value) override;
    const std::string& DevicePath() const override { return path_; }
    void SetDevicePath(const std::string& path) override;
    TkvBaudRate BaudRate() const override { return rate_; }
    void SetBaudRate(TkvBaudRate rate) override;
    int Read(char* destination, int count) override;

    // Serial devices present on the system (/dev/ttyS*, ttyUSB*, ttyACM*, ...), by path.
    static std::vector<std::string> AvailablePorts();
    // True when `path` can be opened now (it exists and nobody holds it exclusively).
    static bool CanOpen(const std::string& path);

private:
    void Open();
    void Close(const char* how);
    void Reopen();
    void Watch(int fd);
    void Wake();
    void WorkerLoop();
    void DoRxChar(std::uint64_t generation);

    // Owner's thread only.
    int fd_ = -1;
    std::string path_;
    TkvBaudRate rate_ = br4800;

    // Shared with the worker, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    int watchedFd_ = -1;           // the device the worker waits on, -1 none
    std::uint64_t generation_ = 0; // bumped at every open and close; stale events are dropped
    bool armed_ = false;           // the worker may wait on watchedFd_ (no event in flight)
    bool stop_ = false;
    bool waiting_ = false;                // the worker is inside poll()
    std::uint64_t waitingGeneration_ = 0; // generation_ seen when it entered poll()

    int wakeFd_ = -1; // eventfd that interrupts the worker's wait
    std::thread worker_;
};

} // namespace kalvor::gps
