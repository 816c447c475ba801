-- Brings a repository that an earlier version installed on SQL Server to
-- this version's tables and procedures, keeping every row. Safe to run
-- more than once (SQL Server 2016 SP1 or later, for CREATE OR ALTER):
--   sqlcmd -f 65001 -d <database> -i schema/sqlserver/upgrade.sql

-- How a layout column's numbers read ("#,##0.00"); NULL: its type's default.
IF COL_LENGTH('tblKelvoReportLayout', 'NumberFormat') IS NULL
    ALTER TABLE tblKelvoReportLayout ADD NumberFormat nvarchar(20)
GO
IF COL_LENGTH('tblKelvoReportTranspose', 'NumberFormat') IS NULL
    ALTER TABLE tblKelvoReportTranspose ADD NumberFormat nvarchar(20)
GO

-- The dictionary update never adds the repository's own tables.
CREATE OR ALTER PROCEDURE spKelvoUpdateTables
AS
BEGIN
    SET NOCOUNT ON
    SET XACT_ABORT ON
    DECLARE @Added int
    BEGIN TRANSACTION
    INSERT INTO tblKelvoTable (Name)
        SELECT o.name FROM sysobjects o
        WHERE o.xtype IN ('U', 'V') AND o.name NOT LIKE 'sys%' AND o.name NOT LIKE 'tblKelvo%'
          AND NOT EXISTS (SELECT 1 FROM tblKelvoTable t WHERE t.Name = o.name)
    SET @Added = @@ROWCOUNT
    INSERT INTO tblKelvoColumn (TableName, Name, Type, OrderNumber, IsPrimaryKey)
        SELECT o.name, c.name, (SELECT ty.name FROM systypes ty WHERE ty.xusertype = c.xusertype), c.colorder, 0
        FROM sysobjects o INNER JOIN syscolumns c ON c.id = o.id
        WHERE o.xtype IN ('U', 'V')
          AND EXISTS (SELECT 1 FROM tblKelvoTable t WHERE t.Name = o.name)
          AND NOT EXISTS (SELECT 1 FROM tblKelvoColumn k WHERE k.TableName = o.name AND k.Name = c.name)
    SET @Added = @Added + @@ROWCOUNT
    COMMIT TRANSACTION
    RETURN @Added
END
GO

-- A report's grant only for a report that exists.
CREATE OR ALTER PROCEDURE spKelvoFormSecurePosAddNew @FormID int, @FormTypeID int, @SecurePositionID int,
    @SecureUserID int, @IsActive int, @ActivatorUserID int, @ActivateDate datetime,
    @PVActivateDate nvarchar(10), @DeactivatorUserID int, @DeactivateDate datetime,
    @PVDeactivateDate nvarchar(10)
AS
BEGIN
    SET NOCOUNT ON
    -- A report's grant only for a report that exists.
    IF @FormTypeID = 2302 AND NOT EXISTS (SELECT 1 FROM tblKelvoReport WHERE ID = @FormID)
    BEGIN
        RAISERROR(N'Report %d does not exist: no grant is written for it.', 16, 1, @FormID)
        RETURN 0
    END
    INSERT INTO tblKelvoAllowablePositions (FormID, FormTypeID, SecurePositionID, SecureUserID, IsActive,
        ActivatorUserID, ActivateDate, PVActivateDate, DeactivatorUserID, DeactivateDate, PVDeactivateDate)
    VALUES (@FormID, @FormTypeID, @SecurePositionID, @SecureUserID, @IsActive, @ActivatorUserID, @ActivateDate,
        @PVActivateDate, @DeactivatorUserID, @DeactivateDate, @PVDeactivateDate)
    RETURN CAST(SCOPE_IDENTITY() AS int)
END
GO
