// SPDX-License-Identifier: MIT
#pragma once
// What the NMEA parser needs of a serial port: open and close it, choose device and speed,
// learn that bytes arrived and read them. TkvComPort is the real one; tests may fake it.
#include "gps/BaudRate.h"

#include <functional>
#include <string>

namespace kalvor::gps {

class TkvSerialLink {
public:
    virtual ~TkvSerialLink() = default;

    // True exactly while the device is open.
    virtual bool Active() const = 0;
    // Opens or closes the device; does nothing when `value` equals Active(). Failures are
    // logged and leave the port closed; nothing is thrown.
    virtual void SetActive(bool value) = 0;

    // Device path ("/dev/ttyUSB0"). Changing it, or the speed, while open closes and reopens.
    virtual const std::string& DevicePath() const = 0;
    virtual void SetDevicePath(const std::string& path) = 0;
    virtual TkvBaudRate BaudRate() const = 0;
    virtual void SetBaudRate(TkvBaudRate rate) = 0;

    // Copies up to `count` received bytes into `destination`; returns how many were copied,
    // 0 when nothing is waiting, the port is closed or reading failed.
    virtual int Read(char* destination, int count) = 0;

    // Bytes have arrived; `count` is how many are waiting. Called on the owner's thread.
    std::function<void(TkvSerialLink& sender, int count)> OnRxChar;
    // The port closed by itself: the device was unplugged or hung up, or it could not be
    // opened again after a change of device or speed. Called on the owner's thread after
    // Active() has become false; not called for SetActive(false).
    std::function<void(TkvSerialLink& sender)> OnClosed;
};

} // namespace kalvor::gps
