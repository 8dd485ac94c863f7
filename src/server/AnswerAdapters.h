#pragma once

#include "platform/JsonReader.h"
#include "server/ApiRequest.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>

namespace qv {

// An answer model built from an answer dictionary: `static M fromDictionary(const QJsonObject&)`,
// where M is the record itself or a shared_ptr to it.
template <typename T>
concept DictionaryDecodable = requires(const QJsonObject& o) {
    T::fromDictionary(o);
};

namespace detail {
template <typename M> struct MaybeImpl { using type = std::optional<M>; };
template <typename T> struct MaybeImpl<std::shared_ptr<T>> { using type = std::shared_ptr<T>; };
template <typename T> struct MaybeImpl<std::optional<T>> { using type = std::optional<T>; };
} // namespace detail

// "A model or nothing": a shared_ptr stays a (nullable) shared_ptr, anything else becomes optional.
template <typename M> using Maybe = typename detail::MaybeImpl<M>::type;

template <DictionaryDecodable T>
using DecodedModel = std::remove_cvref_t<decltype(T::fromDictionary(std::declval<const QJsonObject&>()))>;

template <typename B> using BuiltModel = std::remove_cvref_t<std::invoke_result_t<B, const QJsonObject&>>;

// The only way call families turn an answer dictionary into their results. A missing key or a
// value of another type gives an empty result and no error (the call itself succeeded); an absent
// answer passes the call's error on. An array with anything but objects is wrong as a whole.
class AnswerAdapters {
public:
    // handleModelResponse reads the whole answer with this key.
    static inline const QString handleModelResponseDefaultKey;

    // --- Readings without a completion (an absent answer gives nothing) ---

    template <DictionaryDecodable T>
    static Maybe<DecodedModel<T>> decodableValue(const Answer& answer, const QString& key) {
        return modelValue(answer, key, [](const QJsonObject& o) { return T::fromDictionary(o); });
    }

    template <typename B>
    static Maybe<BuiltModel<B>> modelValue(const Answer& answer, const QString& key, B&& builder) {
        if (!answer)
            return {};
        if (key.isEmpty())
            return Maybe<BuiltModel<B>>(builder(*answer));
        const QJsonValue v = answer->value(key);
        if (!v.isObject())
            return {};
        return Maybe<BuiltModel<B>>(builder(v.toObject()));
    }

    template <DictionaryDecodable T>
    static std::optional<QList<DecodedModel<T>>> decodableArray(const Answer& answer, const QString& key) {
        return modelArray(answer, key, [](const QJsonObject& o) { return T::fromDictionary(o); });
    }

    template <typename B>
    static std::optional<QList<BuiltModel<B>>> modelArray(const Answer& answer, const QString& key,
                                                          B&& builder) {
        if (!answer)
            return std::nullopt;
        const QJsonValue v = answer->value(key);
        if (!v.isArray())
            return std::nullopt;
        const QJsonArray array = v.toArray();
        for (const QJsonValue& e : array)
            if (!e.isObject())
                return std::nullopt;
        QList<BuiltModel<B>> out;
        out.reserve(array.size());
        for (const QJsonValue& e : array)
            out.append(builder(e.toObject()));
        return out;
    }

    static std::optional<bool> boolValue(const Answer& answer, const QString& key) {
        const QJsonValue v = answer ? answer->value(key) : QJsonValue();
        return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
    }
    static std::optional<QString> stringValue(const Answer& answer, const QString& key) {
        const QJsonValue v = answer ? answer->value(key) : QJsonValue();
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    }
    // A number of milliseconds since 1970, within the range of dates.
    static std::optional<QDateTime> dateValue(const Answer& answer, const QString& key) {
        const QJsonValue v = answer ? answer->value(key) : QJsonValue();
        if (!v.isDouble())
            return std::nullopt;
        return JsonReader::dateFromMSecs(v.toDouble());
    }

    // --- Completions for CoreServer::send that read the answer with the adapters below; an empty
    // handler reads nothing ---

    template <typename F> static Completion boolCompletion(const QString& key, F handler) {
        return [key, handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
            if (handler)
                handleBoolResponse(answer, error, key, handler);
        };
    }

    template <DictionaryDecodable T, typename F>
    static Completion decodableCompletion(const QString& key, F handler) {
        return [key, handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
            if (handler)
                handleDecodableResponse<T>(answer, error, key, handler);
        };
    }

    // --- Adapters: completion(result, error) ---

    // completion(bool, const ErrorPtr&): NO and the error when there is no boolean.
    template <typename F>
    static void handleBoolResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                   F&& completion) {
        completion(boolValue(answer, key).value_or(false), passOn(answer, error));
    }

    // completion(std::optional<QDateTime>, const ErrorPtr&)
    template <typename F>
    static void handleDateResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                   F&& completion) {
        completion(dateValue(answer, key), passOn(answer, error));
    }

    // completion(std::optional<QString>, const ErrorPtr&)
    template <typename F>
    static void handleStringResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                     F&& completion) {
        completion(stringValue(answer, key), passOn(answer, error));
    }

    // completion(Maybe<model of T>, const ErrorPtr&) with T built from the object at key.
    template <DictionaryDecodable T, typename F>
    static void handleDecodableResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                        F&& completion) {
        completion(decodableValue<T>(answer, key), passOn(answer, error));
    }

    // completion(Maybe<builder's model>, const ErrorPtr&); the whole answer with the default key.
    template <typename B, typename F>
    static void handleModelResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                    B&& builder, F&& completion) {
        completion(modelValue(answer, key, std::forward<B>(builder)), passOn(answer, error));
    }

    // completion(Maybe<model of T>, const ErrorPtr&) with T built from the whole answer.
    template <DictionaryDecodable T, typename F>
    static void handleDecodableRootResponse(const Answer& answer, const ErrorPtr& error, F&& completion) {
        completion(decodableValue<T>(answer, handleModelResponseDefaultKey), passOn(answer, error));
    }

    // completion(std::optional<QList<model of T>>, const ErrorPtr&)
    template <DictionaryDecodable T, typename F>
    static void handleDecodableArrayResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                             F&& completion) {
        completion(decodableArray<T>(answer, key), passOn(answer, error));
    }

    // completion(std::optional<QList<builder's model>>, const ErrorPtr&)
    template <typename B, typename F>
    static void handleModelArrayResponse(const Answer& answer, const ErrorPtr& error, const QString& key,
                                         B&& builder, F&& completion) {
        completion(modelArray(answer, key, std::forward<B>(builder)), passOn(answer, error));
    }

private:
    // With an answer the call succeeded: whatever the reading gives, there is no error.
    static ErrorPtr passOn(const Answer& answer, const ErrorPtr& error) {
        return answer ? ErrorPtr() : error;
    }
};

} // namespace qv
