// The free-list storage of the GSDML element objects.
#include "profinet/GsdmlRead.h"
#include "profinet/UPROFINET_GSDML_Decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace tx::profinet;
namespace pool = gsdml::pool;

// One allocation under test. The size is kept next to the pointer because pool::release takes
// both, and fill is the byte value written over the whole block.
struct Block {
    unsigned char* p;
    std::size_t size;
    unsigned char fill;
};

// Compares each of the size bytes with fill, so even a single byte overwritten through a
// neighbouring block is noticed.
bool intact(const Block& b)
{
    return std::all_of(b.p, b.p + b.size, [&](unsigned char c) { return c == b.fill; });
}

// Blocks of every pooled size and some beyond: live ones never overlap and keep
// what was written, also when freed blocks in between are handed out again.
TEST(GsdmlPool, LiveBlocksStayApartAcrossReuse)
{
    std::vector<Block> live;
    // Steps of 7 give sizes 1, 8, 15 and so on, hitting aligned and odd sizes alike; the extra 40
    // bytes carry the loop past kGrain * kClasses.
    for (std::size_t size = 1; size <= pool::kGrain * pool::kClasses + 40; size += 7) {
        auto* p = static_cast<unsigned char*>(pool::allocate(size));
        // The fill wraps at 256: block 0 gets 1, block 1 gets 38, block 7 gets 260 - 256 = 4. Even
        // indexes always give an odd value.
        const auto fill = static_cast<unsigned char>(live.size() * 37 + 1);
        std::memset(p, fill, size);
        live.push_back({p, size, fill});
    }
    // Give back every other block, then take the same sizes again.
    std::vector<Block> kept, again;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 2)
            pool::release(live[i].p, live[i].size);
        else
            kept.push_back(live[i]);
    }
    // Only the size of a released entry is read here; its old pointer must not be used any more.
    for (std::size_t i = 1; i < live.size(); i += 2) {
        auto* p = static_cast<unsigned char*>(pool::allocate(live[i].size));
        // 0xEE is even while the blocks in kept hold odd fills, so a write reaching into one of
        // them cannot go unnoticed.
        std::memset(p, 0xEE, live[i].size);
        again.push_back({p, live[i].size, 0xEE});
    }
    for (const Block& b : kept)
        EXPECT_TRUE(intact(b)) << "block of " << b.size << " bytes was overwritten";
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const auto* list : {&kept, &again})
        for (const Block& b : *list)
            spans.emplace_back(reinterpret_cast<std::uintptr_t>(b.p), reinterpret_cast<std::uintptr_t>(b.p) + b.size);
    // Once sorted by start address, comparing neighbours is enough to rule out an overlap between
    // any two blocks. Ends are exclusive, so blocks may touch.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_LE(spans[i - 1].second, spans[i].first) << "two live blocks overlap";
    for (const auto* list : {&kept, &again})
        for (const Block& b : *list) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % alignof(std::max_align_t), 0u);
            pool::release(b.p, b.size);
        }
}

const char* const kSmallFile = R"(<?xml version="1.0" encoding="utf-8"?>
<ISO15745Profile>
  <ProfileHeader><ProfileIdentification>PROFINET Device Profile</ProfileIdentification></ProfileHeader>
  <ProfileBody>
    <DeviceIdentity VendorID="0x0106" DeviceID="0x0001"><InfoText TextId="T_Info"/><VendorName Value="V"/></DeviceIdentity>
    <DeviceFunction><Family MainFamily="Drives" ProductFamily="P"/></DeviceFunction>
    <ApplicationProcess>
      <DeviceAccessPointList/>
      <ExternalTextList>
        <PrimaryLanguage>
          <Text TextId="T_Info" Value="an info text long enough to leave the string buffer"/>
          <Text TextId="T_Second_identifier_of_some_length" Value="second"/>
        </PrimaryLanguage>
      </ExternalTextList>
    </ApplicationProcess>
  </ProfileBody>
</ISO15745Profile>)";

// A file decoded on a worker thread is dropped on this one, whose next decode
// then reuses those blocks: the texts of the new file must be its own.
TEST(GsdmlPool, ObjectsMayDieOnAnotherThread)
{
    auto first = std::make_unique<TGSDML>();
    // A failed ASSERT_TRUE leaves only the lambda, not the test, so the pointer check after join()
    // is what stops the test here.
    std::thread worker([&] { ASSERT_TRUE(first->Decode_GSDML_Bytes(kSmallFile)) << first->Error_Message(); });
    worker.join();
    ASSERT_NE(first->ProfileBody.ApplicationProcess.ExternalTextList, nullptr);
    // Destroys the whole tree on this thread, before the next decode starts.
    first.reset();

    std::string other = kSmallFile;
    // The search is case-sensitive, so it skips T_Second and finds the Value. Both words have six
    // letters, which keeps the text lengths equal to those of the first file.
    other.replace(other.find("second"), 6, "zweite");
    TGSDML again;
    ASSERT_TRUE(again.Decode_GSDML_Bytes(other)) << again.Error_Message();
    EXPECT_EQ(again.GetString_ExternalTextList("T_Second_identifier_of_some_length"), "zweite");
    EXPECT_EQ(again.GetString_ExternalTextList("T_Info"), "an info text long enough to leave the string buffer");
    const auto& texts = again.ProfileBody.ApplicationProcess.ExternalTextList->PrimaryLanguage.TextList;
    // Must stop the test on a wrong count, since texts[1] is read next.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->Value(), "zweite");
}

} // namespace
