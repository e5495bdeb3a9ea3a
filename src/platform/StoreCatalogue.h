// The store's products, index 0..27, as authored in data/store/catalogue.txt:
//   index | product id | name | price label | price | consumable or once
// '#' starts a comment line. Read through the shared data reader. Every index appears exactly once; product ids are unique.
// A fault names `file:line: entry: reason` and nothing is loaded.
#pragma once
#include <string>
#include <vector>

namespace zs {
class DataErrors;
class DataReader;
} // namespace zs

struct StoreProduct {
    int index = -1;
    std::string productId;
    std::string name;
    std::string priceLabel; // shown on buy buttons ("$0.99")
    int price = 0;          // in the smallest unit of the currency, for the pay request
    bool once = false;      // a non-consumable: owned for good once bought
};

class StoreCatalogue {
public:
    static constexpr int kProducts = 28;

    bool Load(const std::string& path, std::string& error);
    bool Load(const std::string& path, zs::DataErrors& errors); // the first fault added
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    const StoreProduct* Find(int index) const;
    const StoreProduct* FindById(const std::string& productId) const;
    const std::vector<StoreProduct>& products() const { return products_; }

private:
    bool Read(zs::DataReader& reader);
    std::vector<StoreProduct> products_;
};
