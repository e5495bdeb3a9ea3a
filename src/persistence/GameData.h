// The structured game record (mission slots, purchase and subscription state), kept whole
// as JSON in "GameData.dat" in the data directory. Screens change GameDataHandler's record
// in memory and call GameDataHandler::Instance().Save() after a change; the file is
// replaced atomically, so a crash leaves the previous or the new record, whole.
#pragma once
#include <string>
#include <vector>

#include "persistence/Files.h"

struct GameData {
    static constexpr int kMissionSlots = 18;   // one per mission kind
    static constexpr int kPreviousMissions = 3;

    bool NoadsPurchased = false;
    bool isPromoCodeApplied = false;
    bool isRated = false;
    bool allUnicornsUnlocked = false;
    int userPlayCount = 0;
    int unlockedUnicornCount = 1;
    std::vector<int> MissionAchievedStatus = std::vector<int>(kMissionSlots, 0);
    std::vector<int> PreviousMissionData = std::vector<int>(kPreviousMissions, -1);
    std::vector<int> MissionsCollectedTimes = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionsCollectingData = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionsTargets = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionsRewards = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionsType = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionsData = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionSkipButtonData = std::vector<int>(kMissionSlots, 0);
    std::vector<int> MissionSkipButtonShowData = std::vector<int>(kMissionSlots, 0);
    int MissionCompleted = 0;
    bool FirstPlay = true;
    bool MissionsAlloted = false;
    int RandomGift = 0;
    bool RandomGiftAvailable = false;
    bool mSpinWheelUnlocked = false;
    // "None" in the texts and lists below is the empty text / the empty list.
    std::vector<std::string> PurchasedNonConsumableProducts;
    bool IsSubscription50Purchased = false;
    std::string SubScriptionExpiryDate, GoldSubScriptionExpiryDate, DiamondSubScriptionExpiryDate,
        PlatinumSubScriptionExpiryDate;
    std::string lastBenfitGivenDate;
    std::string GoldlastBenfitGivenDate, DiamondlastBenfitGivenDate, PlatinumlastBenfitGivenDate;
    int SubscriptionType = 0;
    std::vector<std::string> miniMoregames;
    int miniMoregamesVersion = 0;
    // The missions bar's bonus pop-up waits to be claimed (the bar just filled). Written
    // with the claim that filled it, so a restart shows the pop-up again; absent from
    // records written before it existed (false then).
    bool MissionBarRewardPending = false;
    // Fields of the file this version does not know (written by a later one), as a JSON
    // object text ("" when none): kept so that rewriting the file loses nothing.
    std::string unknownFields;

    bool operator==(const GameData&) const = default;

    // The file's text, and back. FromJson returns false when the text is not a JSON
    // object; a field that is missing or of the wrong type keeps its initial value and is
    // named in `problems`.
    std::string ToJson() const;
    // The same text, written into `out` (its room reused).
    void ToJson(std::string& out) const;
    static bool FromJson(const std::string& text, GameData& out, std::vector<std::string>& problems);
};

class GameDataHandler {
public:
    static GameDataHandler& Instance();

    // Where the record lives ("<dataDir>/GameData.dat"); set at start-up.
    void SetDataDir(const std::string& dir);
    const std::string& LocalGameDataPath() const { return path_; }

    // Loads the record from the file. No file: a fresh record is made and written. A file
    // that does not parse is kept as "GameData.dat.bad" (log line) and a fresh record is
    // used and written. A file that cannot be read at all is left alone, and the record
    // is not written back over it for the rest of the process. Otherwise CheckInItSave.
    void NoInternetLoadGameData();
    // Repairs arrays of the wrong length, then writes the record back.
    void CheckInItSave();
    // Writes `record` to `path` (nothing while no record is loaded). False on failure.
    bool SetLocalData(const std::string& path, const ::GameData& record);
    // The one save call for screens and run ends: writes the current record.
    bool Save();

    bool loaded() const { return loaded_; }
    // Forget the record and the path (tests).
    void Reset();

    ::GameData GameData;

private:
    // The file is not a record: kept aside (or left alone when it cannot be moved), fresh record.
    void MoveAsideAndStartFresh(const std::string& why);
    std::string path_;
    bool loaded_ = false;
    bool writeBlocked_ = false; // the file on disk could not be read: never replace it
    bool linkNoted_ = false;    // the file is a link: said once that saving replaces it
    // The text last written and synced, where, and the file it made: the same record again
    // onto that same untouched file is already on the disk, so it is not written anew.
    std::string written_;
    std::string writtenPath_;
    zs::files::FileStamp writtenStamp_;
};
