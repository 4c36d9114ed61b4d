#pragma once
// The device bridge as the scripts see it: the channel agent with its five static events and
// its user record, the device tool, dialogs, image picker, web view, local notifications with
// the calendar-unit enum, the device audio player and the recorder.
#include "device/ChannelAgent.h"
#include "device/DeviceTool.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

#define KALVORA_DEVICE_WRAP(Wrap, Script, Full)                                                              \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_DEVICE_WRAP(Kalvora_DeviceToolWrap, "DeviceTool", "Kalvora.DeviceTool")
KALVORA_DEVICE_WRAP(Kalvora_WebViewWrap, "WebView", "Kalvora.WebView")
KALVORA_DEVICE_WRAP(Kalvora_AudioRecorderWrap, "AudioRecorder", "Kalvora.AudioRecorder")
KALVORA_DEVICE_WRAP(Kalvora_AudioPlayerWrap, "AudioPlayer", "Kalvora.AudioPlayer")
KALVORA_DEVICE_WRAP(Kalvora_ImagePickerWrap, "ImagePicker", "Kalvora.ImagePicker")
KALVORA_DEVICE_WRAP(Kalvora_ChannelAgentWrap, "ChannelAgent", "Kalvora.ChannelAgent")
KALVORA_DEVICE_WRAP(Kalvora_ChannelUserInfoWrap, "ChannelUserInfo", "Kalvora.ChannelUserInfo")
KALVORA_DEVICE_WRAP(Kalvora_DialogManagerWrap, "DialogManager", "Kalvora.DialogManager")
KALVORA_DEVICE_WRAP(Kalvora_LocalNotificationWrap, "LocalNotification", "Kalvora.LocalNotification")
KALVORA_DEVICE_WRAP(Kalvora_LocalNotification_CalendarUnitWrap, "CalendarUnit",
                    "Kalvora.LocalNotification.CalendarUnit")
#undef KALVORA_DEVICE_WRAP

} // namespace Kalvora
