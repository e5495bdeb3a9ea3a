// The guarded store wrapper: a value is kept in plain text and, under its key + "mh", as a
// copy enciphered with the device's key. A value whose copy is missing or does not
// decipher to it reads as absent, so hand-edited values and values copied from another
// install fall back to their defaults. Works on the engine's store (Engine::Get()).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

struct SaveLoadData {
    // The cipher key. Starts as the settings' initial key; LoadDataSave replaces it with
    // the first 5 characters of the install identifier.
    static std::string khoaBiMat;
    // The symbol table of the cipher (66 symbols; its order is in SaveLoadData.cpp).
    static const std::array<char, 66> banKyTu;

    // Stores `data` under `varName` (and its enciphered copy when `MaHoa`), then flushes.
    static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
    // Same without the flush, for a batch that the caller flushes once.
    static void PutData(const std::string& varName, const std::string& data, bool MaHoa);
    // The stored text, "" when absent; with `MaHoa`, also "" when the copy does not match.
    static std::string LoadData(const std::string& varName, bool MaHoa);
    // Deletes `varName` and its copy, then flushes.
    static void DeleteVar(const std::string& varName);
    // Deletes every key of the store, then flushes (the argument is not used).
    static void DeleteAllVar(const std::string& varName = "");

    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static void MaHoaVigenereInto(std::string_view banro, std::string_view khoa, std::string& out);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    // Key shift for each position of `chuoi` (see SaveLoadData.cpp).
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
    // Index of `c` in banKyTu, -1 when it is not a table symbol.
    static int IndexOf(char c);
    // Back to the settings' initial key.
    static void ResetKey();
    // Forget which failed values were logged (a new process of the game, in tests).
    static void ForgetLoggedFailures();
};
