// The spoken texts of the board, in Russian, with the grammar that numbers and colours ask.
#include "window/AccessibleTexts.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/SysUtils.h"
#include "window/Unit1.h"

namespace {

// The pieces one after the other. The texts are built of it rather than of chains of
// std::string's operator+, each of which the compiler spells out in full where it stands: in the
// browser's download that is kilobytes for what one loop does.
std::string Join(std::initializer_list<std::string_view> Pieces)
{
    std::size_t Length = 0;
    for (std::string_view Piece : Pieces)
        Length += Piece.size();
    std::string Text;
    Text.reserve(Length);
    for (std::string_view Piece : Pieces)
        Text += Piece;
    return Text;
}

// The colours of the ball pictures: the name of one ball, and the form that follows a number
// from two up ("4 синих шара", "5 синих шаров").
struct TColourWords
{
    const char* One;
    const char* Many;
};
constexpr TColourWords Colours[ColourCount] = {
    {"красный", "красных"},     {"зелёный", "зелёных"},     {"синий", "синих"},
    {"жёлтый", "жёлтых"},       {"бирюзовый", "бирюзовых"}, {"фиолетовый", "фиолетовых"},
    {"оранжевый", "оранжевых"},
};

bool Known(std::int32_t Colour)
{
    return Colour >= 1 && Colour <= ColourCount;
}

// The word that goes with a count: 1, 21 одно; 2 .. 4, 22 .. 24 другое; 5 .. 20, 25 .. 30 третье.
const char* ByCount(std::int64_t Count, const char* One, const char* Few, const char* Many)
{
    const std::int64_t Last = (Count < 0 ? -Count : Count) % 100;
    if (Last % 10 == 1 && Last != 11)
        return One;
    if (Last % 10 >= 2 && Last % 10 <= 4 && (Last < 12 || Last > 14))
        return Few;
    return Many;
}

// "синий шар", "шар цвета 8".
std::string Ball(std::int32_t Colour)
{
    if (Known(Colour))
        return Join({Colours[Colour - 1].One, " шар"});
    return Join({"шар цвета ", IntToStr(Colour)});
}

// "4 синих шара", "5 шаров цвета 8".
std::string Balls(int Count, std::int32_t Colour)
{
    const char* Noun = ByCount(Count, "шар", "шара", "шаров");
    if (Count != 1 && Known(Colour))
        return Join({IntToStr(Count), " ", Colours[Colour - 1].Many, " ", Noun});
    if (Count == 1)
        return Join({"1 ", Ball(Colour)});
    return Join({IntToStr(Count), " ", Noun, " цвета ", IntToStr(Colour)});
}

std::string Colour(std::int32_t Value)
{
    return Known(Value) ? Colours[Value - 1].One : Join({"цвета ", IntToStr(Value)});
}

// The place of a cell as the player counts: "ряд 7, столбец 3".
std::string Place(int Col, int Row)
{
    return Join({"ряд ", IntToStr(Row + 1), ", столбец ", IntToStr(Col + 1)});
}
// The same after "из", "от" or "до": "ряда 7, столбца 3".
std::string PlaceFrom(int Col, int Row)
{
    return Join({"ряда ", IntToStr(Row + 1), ", столбца ", IntToStr(Col + 1)});
}
// The same after "в" of a place one stays in: "ряду 7, столбце 3".
std::string PlaceAt(int Col, int Row)
{
    return Join({"ряду ", IntToStr(Row + 1), ", столбце ", IntToStr(Col + 1)});
}

void AddSentence(std::string& Text, std::string_view Sentence)
{
    if (!Text.empty())
        Text += ' ';
    Text += Sentence;
}

// Builds the sentences of one action while it goes through its events.
class TTeller
{
public:
    explicit TTeller(TActionKind Kind) : FKind(Kind) {}

    void Take(const TBoardEvent& Event)
    {
        if (Event.Kind != TBoardEvent::BallPlaced)
            EndPlacing();
        switch (Event.Kind) {
        case TBoardEvent::Selected:
            AddSentence(FText, SelectionText(Event.Col, Event.Row, Event.Colour));
            break;
        case TBoardEvent::Moved:
            if (Event.Col == Event.ToCol && Event.Row == Event.ToRow)
                AddSentence(FText, Join({"Ход: ", Ball(Event.Colour), " остался в ",
                                         PlaceAt(Event.Col, Event.Row), "."}));
            else
                AddSentence(FText, Join({"Ход: ", Ball(Event.Colour), " из ",
                                         PlaceFrom(Event.Col, Event.Row), " в ",
                                         Place(Event.ToCol, Event.ToRow), "."}));
            break;
        case TBoardEvent::NoRoute:
            AddSentence(FText, Join({"Пути нет: из ", PlaceFrom(Event.Col, Event.Row), " в ",
                                     Place(Event.ToCol, Event.ToRow), ". Выбор снят."}));
            break;
        case TBoardEvent::Occupied:
            AddSentence(
                FText, Join({"Клетка занята: ", Place(Event.ToCol, Event.ToRow), ". Выбор снят."}));
            break;
        case TBoardEvent::BallPlaced:
            FPlaced.push_back(Event);
            break;
        case TBoardEvent::BallRemoved:
            FRun.push_back(Event);
            break;
        case TBoardEvent::Scored:
            EndRun();
            break;
        case TBoardEvent::Cleared:
            FRun.clear();
            FCleared = true;
            AddSentence(FText, FKind == TActionKind::Turn ? "Вы проиграли. Новая игра."
                               : FKind == TActionKind::Load ? "Игра загружена."
                                                            : "Новая игра.");
            break;
        }
    }

    std::string Finish()
    {
        EndPlacing();
        if (FCleared && !FPlacedAny && FKind == TActionKind::Load)
            AddSentence(FText, "Поле пусто.");
        return FText;
    }

private:
    // The balls of one placing: "Новые шары: красный, ряд 2, столбец 5; зелёный, ...". Those of
    // a loaded board are no news.
    void EndPlacing()
    {
        if (FPlaced.empty())
            return;
        const bool Loaded = FKind == TActionKind::Load && FCleared;
        std::string Sentence = Loaded ? (FPlaced.size() == 1 ? "Шар на поле: " : "Шары на поле: ")
                                      : (FPlaced.size() == 1 ? "Новый шар: " : "Новые шары: ");
        for (std::size_t I = 0; I < FPlaced.size(); ++I) {
            if (I > 0)
                Sentence += "; ";
            Sentence +=
                Join({Colour(FPlaced[I].Colour), ", ", Place(FPlaced[I].Col, FPlaced[I].Row)});
        }
        Sentence += '.';
        AddSentence(FText, Sentence);
        FPlaced.clear();
        FPlacedAny = true;
    }

    // "Убрана линия: 4 синих шара от ряда 1, столбца 1 до ряда 1, столбца 4, 4 очка." A score
    // without balls taken off (the counters of a loaded game) is no run.
    void EndRun()
    {
        if (FRun.empty())
            return;
        const TBoardEvent& First = FRun.front();
        const TBoardEvent& Last = FRun.back();
        const int Count = static_cast<int>(FRun.size());
        AddSentence(FText, Join({"Убрана линия: ", Balls(Count, First.Colour), " от ",
                                 PlaceFrom(First.Col, First.Row), " до ",
                                 PlaceFrom(Last.Col, Last.Row), ", ", IntToStr(Count), " ",
                                 ByCount(Count, "очко", "очка", "очков"), "."}));
        FRun.clear();
    }

    TActionKind FKind;
    std::string FText;
    std::vector<TBoardEvent> FPlaced, FRun;
    bool FCleared = false, FPlacedAny = false;
};

} // namespace

std::string BoardName()
{
    return "Игровое поле";
}

std::string CellName(int Col, int Row, std::int32_t Colour)
{
    return Join({Place(Col, Row), ": ", Colour == 0 ? std::string("пусто") : Ball(Colour)});
}

std::string SelectionText(int Col, int Row, std::int32_t Colour)
{
    return Join({"Выбран ", Ball(Colour), ", ", Place(Col, Row), "."});
}

TAnnouncement Announcement(TActionKind Kind, const std::vector<TBoardEvent>& Events,
                           const TCounters& Counters)
{
    TTeller Teller(Kind);
    for (const TBoardEvent& Event : Events)
        Teller.Take(Event);
    TAnnouncement Result;
    Result.Events = Teller.Finish();
    if (Counters.Changed)
        Result.Totals = Join({LinesPrefix, IntToStr(Counters.DestroyedLines), ". ", PointsPrefix,
                              IntToStr(Counters.Points), "."});
    return Result;
}
