// The message protocol with the channel layer, both ways, as one table per direction.
//
// Outgoing: each message type and the form of its payload; the Encode* helpers build the
// payloads. Incoming: a received text is outside input. Decode checks it strictly (size,
// JSON object, "type" and "msg", every nested member) and fills a Message; anything else
// is refused with a reason and no slot is called. Dispatch calls the slot of a decoded
// message. ChannelSdkCallback is the receiver the platform layer calls.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChannelSdkInterface.h"

namespace channel {

inline constexpr size_t kMaxIncomingBytes = 16 * 1024;
inline constexpr size_t kMaxIdChars = 64;

// ---- outgoing
enum class Payload {
    None,        // ""
    Text,        // a text as given (banner text, code, order id, URL, event name ...)
    PayJson,     // {"Price": int, "ProductId", "ProductName", "ProductDesc": strings}
    EventText,   // name, or name + " " + detail
    ArchiveText, // version + "_" + data
    Decimal,     // an integer as decimal text
    PosJson,     // {"PosX", "PosY": floats}
};
struct OutgoingRow {
    int type;
    const char* operation;
    Payload payload;
};
const std::vector<OutgoingRow>& OutgoingTable();
const OutgoingRow* FindOutgoing(int type); // null for a type the game never sends

std::string EncodePay(int price, const std::string& productId, const std::string& name, const std::string& desc);
std::string EncodeEvent(const std::string& name, const std::string& detail = "");
std::string EncodeArchive(const std::string& version, const std::string& data);
std::string EncodeDecimal(long long value);
std::string EncodePos(float x, float y);
// The same text written into `out`'s own room (a page showing an ad builds no heap text).
void EncodePosInto(float x, float y, std::string& out);

// ---- incoming
enum class Handling {
    InitOk, InitFail, LoginOk, LoginFail, PayResult, RedeemResult, Code, Resource, LoggedOut, Switched,
    Archive, BlockedWords, AdStatus, Ignored,
};
struct IncomingRow {
    int type;
    Handling handling;
};
const std::vector<IncomingRow>& IncomingTable();
Handling HandlingOf(int type); // Ignored for types outside the table

struct Message {
    int type = -1;
    std::string msg;
    Handling handling = Handling::Ignored;
    // type 5
    int payResult = -1;
    std::string productId, orderId;
    // type 6
    int propNumber = 0;
    std::string propType, propMsg;
    // type 13
    bool reqSuccess = false, isContain = false;
    // type 14
    AdParams ad;
};

// True and `out` filled when `data` is a well-formed message; else false and `why`.
bool Decode(std::string_view data, Message& out, std::string& why);
// Calls the slot of a decoded message (type 2 also marks the user logged in).
void Dispatch(const Message& m, ChannelSdkInterface& sdk);

// Builds the text of an incoming message (what a channel layer sends; the sample channel
// and tests use it). `msgJson` forms embed a JSON payload as the "msg" text.
std::string IncomingText(int type, const std::string& msg);
std::string PayResultText(int payResult, const std::string& productId, const std::string& orderId);
std::string AdStatusText(int adType, int adStatus, const std::string& adCode = "sample", int adSource = 0,
                         const std::string& error = "");

// ---- ad status maps
struct AdStatusActions {
    std::function<void()> load, loadSuccess, loadFail, show, showSuccess, showFail, click, close, reward;
};
enum class StatusMap {
    Video,  // video, large native, splash: 500..507 and 509
    Inters, // 501..507 as above; 500, 508, 509 to load
    Banner, // 506 click, 507 close only
};
// The action a status selects (null when the map ignores it).
const std::function<void()>* SelectStatusAction(StatusMap map, int status, const AdStatusActions& actions);
// Runs the selected action when it is set.
void RunStatus(StatusMap map, int status, const AdStatusActions& actions);

} // namespace channel

// The receiver of the platform layer's messages: decodes and dispatches onto the channel.
// Never throws; a refused message leaves one log line and calls nothing.
class ChannelSdkCallback {
public:
    explicit ChannelSdkCallback(ChannelSdkInterface* sdk = nullptr) : sdk_(sdk) {}
    void SetChannel(ChannelSdkInterface* sdk) { sdk_ = sdk; }
    // True when the message was well formed and handed to its slot.
    bool recieveMessageFromAndroid(std::string_view data) noexcept;
    size_t dropped() const { return dropped_; }

private:
    ChannelSdkInterface* sdk_;
    size_t dropped_ = 0;
};
