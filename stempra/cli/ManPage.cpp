/*
 * Builds the manual page as one roff string: a translated opening block with the program version
 * in its title line, then one tagged paragraph per option from CommandLineOptions::options() in
 * table order, then a translated closing block. Only the option rows pass through roff(), so their
 * hyphens, backslashes and leading dots do not act as roff syntax. The two fixed blocks are
 * written in roff already and are not escaped. The result depends on the translations installed
 * when text() is called.
 */
#include "cli/ManPage.h"

#include "cli/CommandLineOptions.h"

namespace {

// Plain text as roff: hyphens as minus signs (so that options can be
// searched and pasted), backslashes kept, no line read as a request.
QString roff(const QString &text)
{
    // Backslashes must be replaced before hyphens: the other order would turn each new "\-" into
    // "\e-". For example, "a-b\c" becomes "a-b\ec" and then "a\-b\ec".
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // Only the start of the whole string is checked; "\&" is a zero-width character that keeps a
    // leading dot or quote from being read as a request.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// Ends with ".SH OPZIONI", so the option rows appended in text() fall under that section. The
// macro keeps the Italian source here, and tr() looks it up later under the same "ManPage"
// context.
const char *const Before = QT_TRANSLATE_NOOP("ManPage", R"(.\" -*- coding: UTF-8 -*-
.TH STEMPRA 1 "" "stempra %1" "Comandi utente"
.SH NOME
stempra \- firma le fotografie JPEG con un testo
.SH SINTASSI
.B stempra
.BI \-\-sign\-folder " CARTELLA"
.RI [ opzioni ]
.br
.B stempra
.BI \-\-sign " FILE"
.BI \-\-out " FILE"
.RI [ opzioni ]
.br
.B stempra
.BI \-\-sign " FILE"\fR...\fP
.BI \-\-out\-dir " CARTELLA"
.RI [ opzioni ]
.br
.B stempra
.BI \-\-files\-from " ELENCO"
.BI \-\-out\-dir " CARTELLA"
.RI [ opzioni ]
.SH DESCRIZIONE
.B stempra
stampa un testo (la firma) su fotografie JPEG, con colore, carattere,
rotazione, ombra, trasparenza e cornice a scelta. Senza opzioni apre la
finestra; con le opzioni qui sotto lavora senza finestra, anche su un
server senza schermo.
.PP
Con
.B \-\-sign\-folder
firma tutte le immagini \(lq*.jpg\(rq (in maiuscolo o minuscolo) di
.I CARTELLA
e ne scrive le copie con lo stesso nome nella sotto\-cartella
\(lqsign\(rq, o nella cartella data con
.BR \-\-out\-dir ;
con
.B \-\-recursive
anche le sotto\-cartelle, riprodotte nella cartella delle copie. I file
nascosti, la cartella delle copie e le cartelle già visitate attraverso un
collegamento simbolico sono lasciati da parte.
.PP
Con
.B \-\-sign
e
.B \-\-out
firma una sola immagine. Con
.B \-\-sign
seguito da più file, o con
.BR \-\-files\-from ,
scrive le copie in
.BR \-\-out\-dir :
un percorso relativo vi conserva le sue sotto\-cartelle, un percorso
assoluto vi lascia solo il nome del file.
.PP
Ogni copia è scritta per intero o per niente: prima in un file temporaneo,
poi rinominata. Le fotografie di partenza non sono mai scritte; una copia
che sarebbe un collegamento simbolico, un dispositivo o la stessa fotografia
di partenza viene rifiutata e segnalata. Ogni voce chiamata come un'immagine
che non si può leggere (collegamento interrotto, FIFO, nome non UTF\-8) è
segnalata per nome.
.SH OPZIONI
)");

// Opens with its own .SH, so it can follow the last option's help line directly.
const char *const After = QT_TRANSLATE_NOOP("ManPage", R"(.SH "CODICI DI USCITA"
.TP
.B 0
tutte le immagini sono state firmate, con la firma intera (o la copia
c'era già, con
.BR \-\-skip\-existing ).
.TP
.B 1
qualche immagine non è stata firmata, oppure la firma esce da qualche
immagine (la copia è scritta lo stesso); i nomi sono su standard error.
.TP
.B 2
opzione o valore non valido, oppure un rapporto che cadrebbe su un file
da leggere: nulla viene scritto.
.TP
.BR 130 ", " 143
interrotto da SIGINT o SIGTERM: nessun nuovo file viene iniziato, quelli
in corso sono finiti, il riepilogo viene stampato e non resta alcun file a
metà. Un secondo segnale chiude subito il programma, togliendo i file
temporanei.
.SH RAPPORTO
Con
.B \-\-report
ogni immagine di partenza dà una riga JSON, nell'ordine dei file:
.IP
{"path": "...", "output": "...", "status": "signed", "reason": "", "ms": 41}
.PP
.I status
vale
.B signed
(firmata),
.B skipped
(la copia c'era già, o il lavoro è stato interrotto prima),
.B failed
(non firmata,
.I reason
dice perché) o
.B clipped
(scritta, ma la firma esce dall'immagine).
.PP
Il rapporto è scritto per intero alla fine, come le copie (con
.B \-\-report \-
va invece riga per riga su standard output). Un rapporto che cadrebbe su una
fotografia di partenza, sull'elenco di
.BR \-\-files\-from ,
su un collegamento simbolico o su un dispositivo viene rifiutato prima di
scrivere qualsiasi cosa.
.SH "PIÙ MACCHINE"
Per una grande raccolta, GNU
.BR parallel (1)
distribuisce un elenco di file tra più macchine che vedono le fotografie
allo stesso percorso (per esempio una cartella di rete). Ogni macchina firma
la sua parte; ripetere il comando dopo un'interruzione finisce il lavoro
senza rifare le copie già scritte.
.PP
.nf
cd /srv/foto
find . \-type f \-iname \(aq*.jpg\(aq \-not \-path \(aq*/.*\(aq | sort |
  parallel \-\-pipe \-N 200 \-\-sshloginfile macchine.txt \e
    \(aqcd /srv/foto && stempra \-\-files\-from \- \-\-out\-dir /srv/firmate \e
       \-\-skip\-existing \-\-report /srv/rapporti/{#}.jsonl \-\-text "Studio Rossi"\(aq
.fi
.PP
.I macchine.txt
ha un accesso ssh per riga (\(lq:\(rq è la macchina stessa). Le copie sono
identiche, byte per byte, a quelle di un solo
.B \-\-sign\-folder /srv/foto \-\-recursive \-\-out\-dir /srv/firmate
con le stesse opzioni.
.SH ESEMPI
.nf
stempra \-\-sign\-folder ~/Foto/vacanze \-\-text "Mario Rossi" \-\-angle 30 \-\-anchor se
stempra \-\-sign foto.jpg \-\-out foto\-firmata.jpg \-\-frame 20
stempra \-\-sign *.jpg \-\-out\-dir firmate \-\-text "Mario Rossi"
find . \-name \(aq*.jpg\(aq | stempra \-\-files\-from \- \-\-out\-dir /tmp/firmate
.fi
.SH "VEDERE ANCHE"
.BR parallel (1),
.BR find (1)
)");

} // namespace

QString ManPage::text()
{
    // tr() uses the ManPage context, matching the QT_TRANSLATE_NOOP marks, and arg() fills the %1
    // of the .TH line.
    QString page = tr(Before).arg(QStringLiteral(STEMPRA_VERSION));
    for (const CommandLineOptions::Option &o : CommandLineOptions::options()) {
        // The long name is the first entry of names; for example, "sign-folder" becomes
        // "\-\-sign\-folder".
        const QString name = QStringLiteral("\\-\\-") + roff(o.names.first());
        // A flag gives ".TP" then ".B \-\-name". An option with a value gives ".BI \-\-name "
        // VALORE"", where .BI sets the name in bold and the quoted, space-led argument in italic.
        page += o.isFlag() ? QStringLiteral(".TP\n.B ") + name
                           : QStringLiteral(".TP\n.BI ") + name + QStringLiteral(" \" ") +
                                 roff(CommandLineOptions::tr(o.valueName)) + QLatin1Char('"');
        // The help is the body of the tagged paragraph. It and the value name are looked up under
        // the CommandLineOptions context, because that is the tr() the option table's strings are
        // shown with.
        page += QLatin1Char('\n') + roff(CommandLineOptions::tr(o.help)) + QLatin1Char('\n');
    }
    return page + tr(After);
}
