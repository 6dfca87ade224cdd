/*
 * Keeps one constant table holding twelve field offsets as text, a start marker and the scrambled
 * credits, and hands out views of it. The offsets are compared with the save layout at compile
 * time, so a mismatch stops the build. The credits are found at run time by searching for the
 * marker, and stay scrambled until their reader subtracts the key.
 */
#include "app/credits_text.h"

#include <algorithm>

#include "savegame/layout.h"

namespace qvs {

namespace {

constexpr std::array<std::string_view, 27> kConstantData = {
    "1",
    "2",
    "3",
    "8",
    "11",
    "14",
    "15",
    "22",
    "24",
    "26",
    "47",
    "42",
    "Y",
    "VXWFGNV mt ds ghjwtt jpu yji td{gh hdrg sg Tzgpwdxv0 b jfoi pi xves hrrmshx0",
    "Nv {pupu so VFXI81LCQ- wmg soh xnsu wmg kbpj nsbgx vs drsvmoxj c wbyjf kbpj0",
    "Yji hdqc|z lx ulpzs cw b pfr sg vycvt1  Hnmdn tp e twft xp vjg muv uneohy. xihs",
    "hnmdn tp eo lygq ur hjeojj kx; vycv drqqys/ scqf/ xk~f/ y{tf/ jpzjutpqfqy.",
    "rkrfufnw- strymdykso/ kcgurwkit/ xjmfoiu eog gcwfv3  Vlf unilu ezvxpq hcr",
    "ukgl d xves xu. eog f nigw hnmdn xgxt ly fsxq jnwfzmgvf1  Utitv X vs td{g mu1",
    "Ktsn wmg qbls oiox1 {sv pf{ emvt ryu ptti CF npxp ujuisyj0",
    "",
    "Rchf itt emo unezhwu sg Tzgpwdxv2/1",
    "Pgiq d hqtz rk {svu xczf inni chkqvf |tw iely kx/",
    "Jfmuv xvez ls oinrw{? oryjmoj nu {slyvio ejhssh X0",
    "",
    "Mctq| jotjuju%",
    "E",
};

constexpr int ParseNumber(std::string_view text) {
  int n = 0;
  // Expects digits only: "47" gives 4, then 4 * 10 + 7 = 47.
  for (char c : text) n = n * 10 + (c - '0');
  return n;
}

constexpr bool OffsetsMatchLayout() {
  for (int field = 1; field <= 12; ++field) {
    // Fields count from 1 but the table from 0: field 11 is checked against element 10.
    if (ParseNumber(kConstantData[field - 1]) != layout::FieldOffsets[field]) return false;
  }
  return kConstantData[12] == "Y";
}
static_assert(OffsetsMatchLayout(), "the stored field offsets must be the layout's");

}  // namespace

std::span<const std::string_view> ConstantData() { return kConstantData; }

std::span<const std::string_view> CreditsEntries() {
  auto start = std::find(kConstantData.begin(), kConstantData.end(), "Y");
  // Steps past the marker; had none been found, the span would be empty.
  if (start != kConstantData.end()) ++start;
  return {start, kConstantData.end()};
}

}  // namespace qvs
